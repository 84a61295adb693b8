// Zeroed blocks on large-page boundaries, from the C library's heap with
// the slack that aligns them.
#include "platform/large_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

void* AllocateLargeBlock(size_t bytes, void** block) {
  *block = nullptr;
  if (bytes > SIZE_MAX - LARGE_PAGE_BYTES) return nullptr;
  void* whole = std::malloc(bytes + LARGE_PAGE_BYTES);
  if (!whole) return nullptr;
  void* start = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(whole) + LARGE_PAGE_BYTES - 1) &
                                        ~(LARGE_PAGE_BYTES - 1));
  // Advised before the first touch, so that zeroing it brings in large pages.
  AdviseLargePages(start, bytes);
  std::memset(start, 0, bytes);
  *block = whole;
  return start;
}

void FreeLargeBlock(void* block) { std::free(block); }
