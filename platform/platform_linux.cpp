// Linux forms of the platform layer: the millisecond wall clock from the time
// of day, processor time, the input-waiting test, the start-up of the
// standard streams, the large-page hint, the processor count, the folder
// for the modern mode's files, and syncing and renaming a file (the other
// file calls, threads and their monitors are platform_posix.cpp's).
#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

long WallClockMs() {
  struct timeval now;
  gettimeofday(&now, nullptr);
  // Seconds times 1000 overflows a 32-bit long, so the sum is formed in 64
  // bits and only then cut to the signed 32-bit value every reading uses.
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_usec) / 1000u;
  return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(ms)));
}

double CpuSeconds() {
  // The process clock directly: clock() in a 32-bit program wraps after
  // about 72 minutes of processor time.
  struct timespec used;
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) == 0) {
    return static_cast<double>(used.tv_sec) + used.tv_nsec / 1e9;
  }
  return static_cast<double>(clock()) / CLOCKS_PER_SEC;
}

int InputWaiting(int from_front_end) {
  // Fed from a file or a pipe without "xboard", a search is never cut short.
  if (!from_front_end && !isatty(0)) return 0;
  fd_set read_set;
  FD_ZERO(&read_set);
  FD_SET(0, &read_set);
  struct timeval no_wait = {0, 0};
  // End of input also makes the descriptor readable.
  return select(16, &read_set, nullptr, nullptr, &no_wait) > 0 ? 1 : 0;
}

// select() sees every kind of standard input.
bool InputCanBePolled() { return true; }

const char kNullDevice[] = "/dev/null";

void PlatformStartup() {
  signal(SIGINT, SIG_IGN);
  // A file-size limit then makes the write fail, which the writer answers,
  // instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  // No stdio buffers: replies leave at once, and bytes not yet read by the
  // command loop stay in the system's buffer where select() sees them.
  setbuf(stdout, nullptr);
  setbuf(stdin, nullptr);
}

void AdviseLargePages(void* start, size_t bytes) {
  const LargePageRange pages = WholeLargePages(start, bytes);
#ifdef MADV_HUGEPAGE
  if (pages.last > pages.first) {
    madvise(reinterpret_cast<void*>(pages.first), pages.last - pages.first, MADV_HUGEPAGE);
  }
#else
  (void)pages;
#endif
}

int ProcessorCount() {
  // The processors this process may use, which a CPU set can make fewer
  // than the machine's.
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return CPU_COUNT(&allowed);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? int(online) : 1;
}

int ReadStandardInput(char* buffer, int size) {
  for (;;) {
    const ssize_t got = read(0, buffer, static_cast<size_t>(size));
    if (got >= 0) return static_cast<int>(got);
    if (errno != EINTR) return 0;
  }
}

bool StandardInputIsTerminal() { return isatty(0) != 0; }

bool InputFromStandardInput() { return true; }
// The engine never shares its thread with an event loop here.
void LetHostRun() {}

const char kPathSeparator = '/';

namespace {

// Makes every missing folder of an absolute path, as "mkdir -p" does.
bool MakeFolders(char* path) {
  for (char* at = path + 1;; ++at) {
    if (*at != '/' && *at != '\0') continue;
    const char kept = *at;
    *at = '\0';
    const bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
    *at = kept;
    if (!made) return false;
    if (kept == '\0') break;
  }
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool StateFolder(char* path, size_t size) {
  // The base directory must be absolute; a relative one is to be ignored.
  const char* state = getenv("XDG_STATE_HOME");
  const char* home = getenv("HOME");
  int length;
  if (state && state[0] == '/') {
    length = snprintf(path, size, "%s/tarn", state);
  } else if (home && home[0] == '/') {
    length = snprintf(path, size, "%s/.local/state/tarn", home);
  } else {
    return false;
  }
  if (length <= 0 || static_cast<size_t>(length) >= size) return false;
  return MakeFolders(path);
}

// The disk's copy of a file, and a rename that reaches the disk too.
bool SyncFile(FILE* file) { return fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool RenameOver(const char* from, const char* to) {
  if (rename(from, to) != 0) return false;
  // The folder's new entry reaches the disk with the folder's own sync.
  char folder[4096] = ".";
  if (const char* slash = strrchr(to, '/')) {
    const size_t length = slash == to ? 1 : size_t(slash - to);
    if (length >= sizeof folder) return true;
    memcpy(folder, to, length);
    folder[length] = '\0';
  }
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return true;
}
