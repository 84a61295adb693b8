// Copying a Position whole, as copy-make does at every node. A plain struct
// assignment of this size is compiled to a string-move instruction whose
// start-up cost dominates; copying in fixed 16-byte chunks is markedly
// faster and is still a plain memory copy of the record.
#pragma once

#include <cstring>

#include "board/types.h"

inline void CopyPosition(Position& to, const Position& from) {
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
