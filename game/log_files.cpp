// The game log "log.txt" (one move per line) and the error reporter, which
// shows a message and appends it with a time stamp to "error.txt". A file
// that cannot be opened is simply left out. Both files are in the working
// directory, or in the folder the modern mode gives; with the files off
// neither is written.
#include "game/log_files.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "game/engine_state.h"
#include "platform/platform.h"
#include "protocol/uci_commands.h"

namespace {

FILE* log_file = nullptr;
FILE* error_file = nullptr;
bool files_on = true;
char folder[1024] = "";  // empty: the working directory

// The file's name in its folder; nullptr when that does not fit.
const char* PathOf(const char* name, char* path, size_t size) {
  if (folder[0] == '\0') return name;
  const int length = snprintf(path, size, "%s%c%s", folder, kPathSeparator, name);
  return length > 0 && size_t(length) < size ? path : nullptr;
}

FILE* OpenIn(const char* name, const char* mode) {
  char path[1100];
  const char* at = PathOf(name, path, sizeof path);
  return at ? fopen(at, mode) : nullptr;
}

}  // namespace

void SetLogFolder(const char* path) {
  snprintf(folder, sizeof folder, "%s", path ? path : "");
}

void SetLogFilesOn(bool on) {
  files_on = on;
  if (!on) {
    CloseLogFile();
    CloseErrorFile();
  }
}

bool LogFilesOn() { return files_on; }

void OpenLogFiles() {
  if (!files_on) return;
  if (!error_file) error_file = OpenIn("error.txt", "at");
  RestartLogFile();
}

void RestartLogFile() {
  CloseLogFile();
  if (files_on) log_file = OpenIn("log.txt", "wt");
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

  // A UCI front end shows an "info string"; xboard a "tellusererror".
  printf(uci_mode ? "info string %s\n" : xboard_mode ? "tellusererror %s\n" : "%s\n", message);

  if (!error_file) return;
  char stamp[99] = "";
  time_t now = time(nullptr);
  const struct tm* local = localtime(&now);
  if (local) strftime(stamp, sizeof stamp, "%H:%M:%S", local);
  fprintf(error_file, "%s : %s\n", stamp, message);
  fflush(error_file);
}
