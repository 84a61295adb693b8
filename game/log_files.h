// The game log "log.txt" and the error reporter with its file "error.txt".
#pragma once

// The folder of both files in the modern mode (null or empty: the working
// directory); takes effect when they are next opened.
void SetLogFolder(const char* path);
// Files off closes both and writes neither until they are on again (and
// opened again by OpenLogFiles).
void SetLogFilesOn(bool on);
bool LogFilesOn();

void OpenLogFiles();    // error file appended, log file truncated
void RestartLogFile();  // "new": the log starts afresh
void CloseLogFile();
void CloseErrorFile();
void LogPrintf(const char* format, ...);
void ReportError(const char* format, ...);
