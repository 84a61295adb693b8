// The file calls the Linux and the browser forms of the platform layer
// share, on POSIX's calls: only a regular file is opened (a folder, a FIFO
// or a device is refused at once, never waited on), a file is created
// without following a link, and a folder's entries are listed. The browser
// runs them on emscripten's in-memory file system, where every file is a
// regular one. Syncing and renaming, which differ, stay with each form.
// Threads and their monitors are POSIX threads on Linux and in a browser
// build with emscripten's pthreads; the single-threaded browser build has
// its own (platform_web.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define TARN_POSIX_THREADS 1
#include <pthread.h>
#endif

#include "platform/platform.h"

namespace {

bool IsRegular(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Blocking again, as stdio expects; the descriptor was opened without
// waiting so that a FIFO could not hold the open up.
FILE* StreamOf(int fd, const char* mode) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

}  // namespace

FILE* OpenRegularFile(const char* name, const char* mode, FileRefusal* refusal) {
  // Looked at before it is opened, so that no device is opened at all;
  // the opened file is looked at again, since the name may change between.
  struct stat info;
  if (stat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
    *refusal = FileRefusal::NOT_REGULAR;
    return nullptr;
  }
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *refusal = FileRefusal::CANNOT_OPEN;
    return nullptr;
  }
  if (!IsRegular(fd)) {
    close(fd);
    *refusal = FileRefusal::NOT_REGULAR;
    return nullptr;
  }
  FILE* file = StreamOf(fd, mode);
  *refusal = file ? FileRefusal::NONE : FileRefusal::CANNOT_OPEN;
  return file;
}

FileRefusal CheckReplaceable(const char* name) {
  struct stat info;
  if (stat(name, &info) != 0) return FileRefusal::NONE;
  if (!S_ISREG(info.st_mode)) return FileRefusal::NOT_REGULAR;
  // A rename needs only the folder's permission; a file the program may
  // not write stays, as it would have when written in place.
  return access(name, W_OK) == 0 ? FileRefusal::NONE : FileRefusal::CANNOT_OPEN;
}

FILE* CreateRegularFile(const char* name) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (!IsRegular(fd)) {
    close(fd);
    return nullptr;
  }
  return StreamOf(fd, "wb");
}

FILE* OpenRegularTextFile(const char* name, bool append) {
  // As for reading: a name that holds something else is not opened at all.
  struct stat info;
  if (stat(name, &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
  const int fd =
      open(name, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC) | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (!IsRegular(fd)) {
    close(fd);
    return nullptr;
  }
  return StreamOf(fd, append ? "a" : "w");
}

bool ListFolder(const char* folder, void (*visit)(const char* name, void* context), void* context) {
  DIR* entries = opendir(folder);
  if (!entries) return false;
  while (const struct dirent* entry = readdir(entries)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      visit(entry->d_name, context);
  }
  closedir(entries);
  return true;
}

// The process's number. In the browser each engine is a module of its own,
// with a file system that no other engine sees, so the number (emscripten
// gives every module the same) only has to name this one.
long ProcessId() { return long(getpid()); }

#ifdef TARN_POSIX_THREADS

namespace {

void* ThreadStart(void* record) {
  PlatformThread* thread = static_cast<PlatformThread*>(record);
  thread->body(thread->argument);
  return nullptr;
}

struct PosixMonitor {
  pthread_mutex_t mutex;
  pthread_cond_t signal;
};
static_assert(sizeof(PosixMonitor) <= sizeof(PlatformMonitor::storage), "monitor storage too small");

PosixMonitor* Native(PlatformMonitor* monitor) { return reinterpret_cast<PosixMonitor*>(monitor->storage); }

}  // namespace

bool StartThread(PlatformThread* thread, void (*body)(void*), void* argument) {
  thread->body = body;
  thread->argument = argument;
  pthread_t native;
  if (pthread_create(&native, nullptr, ThreadStart, thread) != 0) return false;
  thread->native = static_cast<uintptr_t>(native);
  return true;
}

void JoinThread(PlatformThread* thread) {
  pthread_join(static_cast<pthread_t>(thread->native), nullptr);
  thread->native = 0;
}

void DetachThread(PlatformThread* thread) {
  pthread_detach(static_cast<pthread_t>(thread->native));
  thread->native = 0;
}

void InitMonitor(PlatformMonitor* monitor) {
  PosixMonitor* m = new (monitor->storage) PosixMonitor;
  pthread_mutex_init(&m->mutex, nullptr);
  pthread_cond_init(&m->signal, nullptr);
}
void LockMonitor(PlatformMonitor* monitor) { pthread_mutex_lock(&Native(monitor)->mutex); }
void UnlockMonitor(PlatformMonitor* monitor) { pthread_mutex_unlock(&Native(monitor)->mutex); }
void WaitMonitor(PlatformMonitor* monitor) {
  pthread_cond_wait(&Native(monitor)->signal, &Native(monitor)->mutex);
}
void NotifyMonitor(PlatformMonitor* monitor) { pthread_cond_broadcast(&Native(monitor)->signal); }

#endif
