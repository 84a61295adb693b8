// The game log "log.txt" and the error reporter with its file "error.txt".
#pragma once

void OpenLogFiles();    // error file appended, log file truncated
void RestartLogFile();  // "new": the log starts afresh
void CloseLogFile();
void CloseErrorFile();
void LogPrintf(const char* format, ...);
void ReportError(const char* format, ...);
