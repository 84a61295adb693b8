// The few things that differ between the Linux and Windows programs: the
// millisecond wall clock, processor time, the input-waiting test, the
// start-up of standard input and output, the null device's name and the
// memory hint for big tables.
#pragma once

#include <cstddef>
#include <cstdint>

// Wall clock in milliseconds, truncated to a signed 32-bit value.
long WallClockMs();
// Processor time used by the program, in seconds.
double CpuSeconds();
// Non-zero when a line (or end of input) is waiting on standard input.
int InputWaiting();
// False when the input test can never see a line on this standard input
// (a Windows pipe that cannot be asked for its byte count). A search that
// has no clock, such as pondering, would then never end, so none is begun.
bool InputCanBePolled();
// The device that discards what is written to it.
extern const char kNullDevice[];
// Ignores the interrupt signal and makes standard input and output unbuffered.
void PlatformStartup();
// Asks the system to back a big static table with large memory pages where
// it offers them, which saves address-translation misses on random access.
// Only a hint: the contents stay as they are.
void AdviseLargePages(void* start, size_t bytes);

// The whole 2 MiB pages inside a table, [first, last): the hint works on
// page ranges. Empty (last <= first) when the table holds none.
struct LargePageRange {
  uintptr_t first;
  uintptr_t last;
};
inline LargePageRange WholeLargePages(const void* start, size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t(1) << 21;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
  return {(begin + kLargePage - 1) & ~(kLargePage - 1), (begin + bytes) & ~(kLargePage - 1)};
}
