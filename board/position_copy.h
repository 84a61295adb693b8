// Copying a Position whole, as copy-make does at every node. With SSE2 (every
// x86-64 build) a plain struct assignment of this size becomes a string-move
// instruction whose start-up cost dominates, and copying in fixed 16-byte
// chunks is markedly faster; without SSE2 the string move is the faster
// choice. A 32-bit x86 build, which may not assume SSE2, asks the processor
// at start-up and then copies through an out-of-line SSE2 copy when it can.
// Where the processor and the system support AVX, every build copies through
// an out-of-line copy in 32-byte chunks instead, half the moves of 16-byte
// ones. Either way it is a plain memory copy of the whole record.
#pragma once

#include <cstring>

#include "board/types.h"

// Decides how CopyPosition copies on this processor; InitTables calls it.
void SelectPositionCopy();

// The record in 16-byte chunks, the tail by a plain copy. Always inlined,
// so that it compiles to SSE2 moves wherever its caller may use them.
__attribute__((always_inline)) inline void CopyPositionByChunks(Position& to, const Position& from) {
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

#if defined(__SSE2__) || defined(__i386__)

extern int avx_position_copy;  // 1 when the processor and the system support AVX
void CopyPositionAvx(Position& to, const Position& from);

#endif

#if defined(__SSE2__)

inline void CopyPosition(Position& to, const Position& from) {
  if (avx_position_copy) CopyPositionAvx(to, from);
  else CopyPositionByChunks(to, from);
}

#elif defined(__i386__)

extern int sse2_position_copy;  // 1 when the processor has SSE2
void CopyPositionSse2(Position& to, const Position& from);

inline void CopyPosition(Position& to, const Position& from) {
  if (avx_position_copy) CopyPositionAvx(to, from);
  else if (sse2_position_copy) CopyPositionSse2(to, from);
  else to = from;
}

#else

inline void CopyPosition(Position& to, const Position& from) { to = from; }

#endif
