// Copying a Position whole, as copy-make does at every node. With SSE2 (every
// x86-64 build) a plain struct assignment of this size becomes a string-move
// instruction whose start-up cost dominates, and copying in fixed 16-byte
// chunks is markedly faster; without SSE2 the string move is the faster
// choice. Either way it is a plain memory copy of the whole record.
#pragma once

#include <cstring>

#include "board/types.h"

inline void CopyPosition(Position& to, const Position& from) {
#if defined(__SSE2__)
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
#else
  to = from;
#endif
}
