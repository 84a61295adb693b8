// The processor check behind CopyPosition, and the SSE2 copy that a 32-bit
// x86 build calls when the processor has SSE2.
#include "board/position_copy.h"

#if !defined(__SSE2__) && defined(__i386__)

int sse2_position_copy;

void SelectPositionCopy() {
  __builtin_cpu_init();
  sse2_position_copy = __builtin_cpu_supports("sse2") ? 1 : 0;
}

// The record in 16-byte chunks, the tail by a plain copy.
__attribute__((target("sse2"), noinline)) void CopyPositionSse2(Position& to, const Position& from) {
  typedef long long Chunk __attribute__((vector_size(16), aligned(4), may_alias));
  constexpr unsigned kChunks = sizeof(Position) / sizeof(Chunk);
  constexpr unsigned kTail = sizeof(Position) % sizeof(Chunk);
  Chunk* dst = reinterpret_cast<Chunk*>(&to);
  const Chunk* src = reinterpret_cast<const Chunk*>(&from);
#pragma GCC unroll 64
  for (unsigned i = 0; i < kChunks; ++i) dst[i] = src[i];
  if constexpr (kTail != 0)
    std::memcpy(reinterpret_cast<char*>(&to) + sizeof(Position) - kTail,
                reinterpret_cast<const char*>(&from) + sizeof(Position) - kTail, kTail);
}

#else

void SelectPositionCopy() {}

#endif
