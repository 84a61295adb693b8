// The game log "log.txt" (or one per process) and the error reporter with
// its file "error.txt".
#pragma once

// The folder of both files in the modern mode (null or empty: the working
// directory); takes effect when they are next opened.
void SetLogFolder(const char* path);
// Files off closes both and writes neither until they are on again (and
// opened again by OpenLogFiles).
void SetLogFilesOn(bool on);
// The modern mode: the game log is a file of this process's own from now
// on, "log-YYYYMMDD-HHMMSS-PID.txt" in the folder; of the logs already
// there the newest 19 are kept. Called after SetLogFolder.
void KeepLogPerProcess();
// The game log's name in its folder.
const char* LogFileName();
bool LogFilesOn();

void OpenLogFiles();    // error file appended, log file truncated
void RestartLogFile();  // "new": the log starts afresh
void CloseLogFile();
void CloseErrorFile();
void LogPrintf(const char* format, ...);
void ReportError(const char* format, ...);
