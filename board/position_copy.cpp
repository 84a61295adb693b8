// The processor checks behind CopyPosition, the AVX copy of every x86 build
// and the SSE2 copy that a 32-bit x86 build calls when the processor has SSE2
// but not AVX.
#include "board/position_copy.h"

#if defined(__SSE2__) || defined(__i386__)

int avx_position_copy;

// 32-byte chunks; a record whose size is no multiple of 32 gets its last 32
// bytes copied once more as one chunk, which overlaps the one before it.
__attribute__((target("avx"), noinline)) void CopyPositionAvx(Position& to, const Position& from) {
  typedef long long Chunk __attribute__((vector_size(32), aligned(4), may_alias));
  constexpr unsigned kChunks = sizeof(Position) / sizeof(Chunk);
  static_assert(kChunks > 0, "the record is at least one chunk long");
  Chunk* dst = reinterpret_cast<Chunk*>(&to);
  const Chunk* src = reinterpret_cast<const Chunk*>(&from);
#pragma GCC unroll 64
  for (unsigned i = 0; i < kChunks; ++i) dst[i] = src[i];
  if constexpr (sizeof(Position) % sizeof(Chunk) != 0) {
    constexpr unsigned kLast = sizeof(Position) - sizeof(Chunk);
    *reinterpret_cast<Chunk*>(reinterpret_cast<char*>(&to) + kLast) =
        *reinterpret_cast<const Chunk*>(reinterpret_cast<const char*>(&from) + kLast);
  }
}

#endif

#if !defined(__SSE2__) && defined(__i386__)

int sse2_position_copy;

void SelectPositionCopy() {
  __builtin_cpu_init();
  sse2_position_copy = __builtin_cpu_supports("sse2") ? 1 : 0;
  avx_position_copy = __builtin_cpu_supports("avx") ? 1 : 0;
}

__attribute__((target("sse2"), noinline)) void CopyPositionSse2(Position& to, const Position& from) {
  CopyPositionByChunks(to, from);
}

#elif defined(__SSE2__)

void SelectPositionCopy() {
  __builtin_cpu_init();
  avx_position_copy = __builtin_cpu_supports("avx") ? 1 : 0;
}

#else

void SelectPositionCopy() {}

#endif
