// Linux forms of the platform layer: the millisecond wall clock from the time
// of day, processor time, the input-waiting test and the start-up of the
// standard streams.
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/time.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "driver/engine_state.h"
#include "driver/platform.h"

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

int InputWaiting() {
  // Fed from a file or a pipe without "xboard", a search is never cut short.
  if (!xboard_mode && !isatty(0)) return 0;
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
