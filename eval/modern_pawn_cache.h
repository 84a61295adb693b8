// A cache of the modern evaluation's pawn-structure terms: per pawn
// structure (both colours' pawns), their packed weight sum and the passed
// pawns. A search thread keeps one in its own record; a cleared or missing
// entry is recomputed, so which cache a search uses changes no score.
#pragma once

#include <cstdint>

#include "board/types.h"

struct ModernPawnEntry {
  // The structure the entry holds, compared whole: a match is never a
  // collision. A zeroed entry holds the structure without pawns, whose
  // terms are nothing, and so is already right.
  Bitboard white_pawns, black_pawns;
  Bitboard passed;  // both colours' passed pawns
  uint32_t sum;     // the shipped weights of the structure's terms, packed
};

constexpr int MODERN_PAWN_ENTRIES = 1 << 12;

struct ModernPawnCache {
  ModernPawnEntry entries[MODERN_PAWN_ENTRIES];
};

// Empties the cache (every entry the structure without pawns).
void ClearModernPawnCache(ModernPawnCache& cache);
