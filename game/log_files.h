// The game log "log.txt" (or one per process) and the error file
// "error.txt".
#pragma once

#include <cstdio>

// The two files, where they are and whether they are written at all: the
// engine's record of them, which closes them when it ends.
struct LogFiles {
  LogFiles() = default;
  LogFiles(const LogFiles&) = delete;
  LogFiles& operator=(const LogFiles&) = delete;
  ~LogFiles();

  FILE* log = nullptr;
  FILE* errors = nullptr;
  bool on = true;
  char folder[1024] = "";         // empty: the working directory
  char log_name[64] = "log.txt";  // or one of this process's own
};

// The folder of both files in the modern mode (null or empty: the working
// directory); takes effect when they are next opened.
void SetLogFolder(LogFiles& files, const char* path);
// Files off closes both and writes neither until they are on again (and
// opened again by OpenLogFiles).
void SetLogFilesOn(LogFiles& files, bool on);
// The modern mode: the game log is a file of this process's own from now
// on, "log-YYYYMMDD-HHMMSS-PID.txt" in the folder; of the logs already
// there the newest 19 are kept. Called after SetLogFolder.
void KeepLogPerProcess(LogFiles& files);
// The game log's name in its folder.
const char* LogFileName(const LogFiles& files);
bool LogFilesOn(const LogFiles& files);

void OpenLogFiles(LogFiles& files);    // error file appended, log file truncated
void RestartLogFile(LogFiles& files);  // "new": the log starts afresh
void CloseLogFile(LogFiles& files);
void CloseErrorFile(LogFiles& files);
void LogPrintf(LogFiles& files, const char* format, ...);
// Appends a message with the time to the error file (ReportError, in
// game/engine_voice.h, also shows it).
void AppendError(LogFiles& files, const char* message);
