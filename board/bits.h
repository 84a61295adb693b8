// Bit helpers over 64-bit square sets: lowest and highest set bit, and the
// population count. The 16-bit scan tables are the reference method; the
// inline helpers below give the same answers through compiler builtins.
#pragma once

#include "board/types.h"

extern int lowest_bit_table[65536];
extern int highest_bit_table[65536];

// Fills both scan tables (called by InitTables at its fixed step).
void BuildBitScanTables();

// Lowest set bit; set must not be empty.
inline int FirstBit(Bitboard set) { return __builtin_ctzll(set); }
// Highest set bit; set must not be empty.
inline int LastBit(Bitboard set) { return 63 - __builtin_clzll(set); }
inline int PopCount(Bitboard set) { return __builtin_popcountll(set); }

// The same scans through the 16-bit tables, chunk by chunk.
int FirstBitByTable(Bitboard set);
int LastBitByTable(Bitboard set);
