// The game log "log.txt" (one move per line) and the error reporter, which
// shows a message and appends it with a time stamp to "error.txt". A file
// that cannot be opened is simply left out.
#include "driver/log_files.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "driver/engine_state.h"

namespace {

FILE* log_file = nullptr;
FILE* error_file = nullptr;

}  // namespace

void OpenLogFiles() {
  if (!error_file) error_file = fopen("error.txt", "at");
  RestartLogFile();
}

void RestartLogFile() {
  CloseLogFile();
  log_file = fopen("log.txt", "wt");
}

void CloseLogFile() {
  if (log_file) fclose(log_file);
  log_file = nullptr;
}

void CloseErrorFile() {
  if (error_file) fclose(error_file);
  error_file = nullptr;
}

void LogPrintf(const char* format, ...) {
  if (!log_file) return;
  va_list args;
  va_start(args, format);
  vfprintf(log_file, format, args);
  va_end(args);
  fflush(log_file);
}

void ReportError(const char* format, ...) {
  char message[1000];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);

  printf(xboard_mode ? "tellusererror %s\n" : "%s\n", message);

  if (!error_file) return;
  char stamp[99] = "";
  time_t now = time(nullptr);
  const struct tm* local = localtime(&now);
  if (local) strftime(stamp, sizeof stamp, "%H:%M:%S", local);
  fprintf(error_file, "%s : %s\n", stamp, message);
  fflush(error_file);
}
