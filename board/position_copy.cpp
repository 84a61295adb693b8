// The processor check behind CopyPosition, and the SSE2 copy that a 32-bit
// x86 build calls when the processor has SSE2.
#include "board/position_copy.h"

#if !defined(__SSE2__) && defined(__i386__)

int sse2_position_copy;

void SelectPositionCopy() {
  __builtin_cpu_init();
  sse2_position_copy = __builtin_cpu_supports("sse2") ? 1 : 0;
}

__attribute__((target("sse2"), noinline)) void CopyPositionSse2(Position& to, const Position& from) {
  CopyPositionByChunks(to, from);
}

#else

void SelectPositionCopy() {}

#endif
