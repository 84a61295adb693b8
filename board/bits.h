// Bit helpers over 64-bit square sets: lowest and highest set bit through the
// 16-bit scan tables, and the population count.
#pragma once

#include "board/types.h"

extern int lowest_bit_table[65536];
extern int highest_bit_table[65536];

// Fills both scan tables (called by InitTables at its fixed step).
void BuildBitScanTables();

int FirstBit(Bitboard set);  // lowest set bit; set must not be empty
int LastBit(Bitboard set);   // highest set bit; set must not be empty
int PopCount(Bitboard set);
