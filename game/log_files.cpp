// The game log (one move per line) and the error file "error.txt", to
// which each report is appended with a time stamp. A file that
// cannot be opened, or whose name holds anything but a regular file, is
// simply left out. Both files are in the working directory, or in the
// folder the modern mode gives; with the files off neither is written.
// The log is "log.txt", or in the modern mode a file of the process's own,
// "log-YYYYMMDD-HHMMSS-PID.txt" (its start, in local time), so that engines
// run side by side never write into one file; the names sort by their
// start, and the newest logs are kept, the oldest removed.
#include "game/log_files.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/engine_state.h"
#include "platform/platform.h"

namespace {

// The file's name in folder; nullptr when that does not fit.
const char* PathOf(const char* folder, const char* name, char* path, size_t size) {
  if (folder[0] == '\0') return name;
  const int length = snprintf(path, size, "%s%c%s", folder, kPathSeparator, name);
  return length > 0 && size_t(length) < size ? path : nullptr;
}

// Opened as regular files only: a FIFO or a device of the name would hold
// the start up or take the moves.
FILE* OpenIn(const LogFiles& f, const char* name, bool append) {
  char path[1100];
  const char* at = PathOf(f.folder, name, path, sizeof path);
  return at ? OpenRegularTextFile(at, append) : nullptr;
}

// The logs of earlier processes kept beside a new one, the oldest removed.
constexpr int KEPT_LOGS = 20;
constexpr char LOG_PREFIX[] = "log-";
constexpr char LOG_SUFFIX[] = ".txt";
struct EarlierLogs {
  const char* folder;
  char names[KEPT_LOGS][64];
  int count = 0;
};

// Whether `count` digits begin the text.
bool Digits(const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// A name this mode gives its logs, "log-" 8 digits "-" 6 digits "-" the
// pid ".txt", and no other: a person's own files of the folder stay.
bool IsProcessLogName(const char* name) {
  const size_t length = std::strlen(name);
  const size_t fixed = sizeof LOG_PREFIX - 1 + 16 + sizeof LOG_SUFFIX - 1;
  if (length <= fixed || length >= 64 || std::strncmp(name, LOG_PREFIX, sizeof LOG_PREFIX - 1) != 0)
    return false;
  const char* stamp = name + sizeof LOG_PREFIX - 1;
  const char* suffix = name + length - (sizeof LOG_SUFFIX - 1);
  if (!Digits(stamp, 8) || stamp[8] != '-' || !Digits(stamp + 9, 6) || stamp[15] != '-') return false;
  return Digits(stamp + 16, int(suffix - stamp - 16)) && std::strcmp(suffix, LOG_SUFFIX) == 0;
}

// Keeps the newest KEPT_LOGS - 1 names seen (the names sort by their start
// time); an older one is removed as soon as a newer one takes its place.
void NoteEarlierLog(const char* name, void* context) {
  if (!IsProcessLogName(name)) return;
  EarlierLogs& logs = *static_cast<EarlierLogs*>(context);
  char removed[64] = "";
  if (logs.count < KEPT_LOGS - 1) {
    std::snprintf(logs.names[logs.count++], 64, "%s", name);
  } else {
    int oldest = 0;
    for (int i = 1; i < logs.count; ++i)
      if (std::strcmp(logs.names[i], logs.names[oldest]) < 0) oldest = i;
    if (std::strcmp(name, logs.names[oldest]) <= 0) {
      std::snprintf(removed, sizeof removed, "%s", name);
    } else {
      std::snprintf(removed, sizeof removed, "%s", logs.names[oldest]);
      std::snprintf(logs.names[oldest], 64, "%s", name);
    }
  }
  if (removed[0]) {
    char path[1100];
    if (const char* at = PathOf(logs.folder, removed, path, sizeof path)) std::remove(at);
  }
}

}  // namespace

LogFiles::~LogFiles() {
  CloseLogFile(*this);
  CloseErrorFile(*this);
}

void KeepLogPerProcess(LogFiles& files) {
  char stamp[32] = "00000000-000000";
  const time_t now = time(nullptr);
  if (const struct tm* local = localtime(&now)) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
  EarlierLogs earlier;
  earlier.folder = files.folder;
  ListFolder(files.folder[0] ? files.folder : ".", NoteEarlierLog, &earlier);
  std::snprintf(files.log_name, sizeof files.log_name, "%s%s-%07ld%s", LOG_PREFIX, stamp, ProcessId(),
                LOG_SUFFIX);
}

const char* LogFileName(const LogFiles& files) { return files.log_name; }

void SetLogFolder(LogFiles& files, const char* path) {
  snprintf(files.folder, sizeof files.folder, "%s", path ? path : "");
}

void SetLogFilesOn(LogFiles& files, bool on) {
  files.on = on;
  if (!on) {
    CloseLogFile(files);
    CloseErrorFile(files);
  }
}

bool LogFilesOn(const LogFiles& files) { return files.on; }

void OpenLogFiles(LogFiles& files) {
  if (!files.on) return;
  if (!files.errors) files.errors = OpenIn(files, "error.txt", true);
  RestartLogFile(files);
}

void RestartLogFile(LogFiles& files) {
  CloseLogFile(files);
  if (files.on) files.log = OpenIn(files, files.log_name, false);
}

void CloseLogFile(LogFiles& files) {
  if (files.log) fclose(files.log);
  files.log = nullptr;
}

void CloseErrorFile(LogFiles& files) {
  if (files.errors) fclose(files.errors);
  files.errors = nullptr;
}

void LogPrintf(LogFiles& files, const char* format, ...) {
  if (!files.log) return;
  va_list args;
  va_start(args, format);
  vfprintf(files.log, format, args);
  va_end(args);
  fflush(files.log);
}

void AppendError(LogFiles& files, const char* message) {
  if (!files.errors) return;
  char stamp[99] = "";
  time_t now = time(nullptr);
  const struct tm* local = localtime(&now);
  if (local) strftime(stamp, sizeof stamp, "%H:%M:%S", local);
  fprintf(files.errors, "%s : %s\n", stamp, message);
  fflush(files.errors);
}
