// Bit helpers over 64-bit square sets: lowest and highest set bit, and the
// population count. The 16-bit scan tables are the reference method; the
// inline helpers below give the same answers through compiler builtins and
// plain arithmetic.
#pragma once

#include "board/types.h"

extern int lowest_bit_table[65536];
extern int highest_bit_table[65536];

// Fills both scan tables (called by InitTables at its fixed step).
void BuildBitScanTables();

// Lowest set bit; set must not be empty. A 32-bit build scans the two halves
// itself: its 64-bit built-ins are library calls.
inline int FirstBit(Bitboard set) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  return __builtin_ctzll(set);
#else
  const uint32_t low = uint32_t(set);
  return low ? __builtin_ctz(low) : 32 + __builtin_ctz(uint32_t(set >> 32));
#endif
}
// Highest set bit; set must not be empty.
inline int LastBit(Bitboard set) {
// (x ^ 63 equals 63 - x for x in 0..63, and compiles to the scan alone.)
#if UINTPTR_MAX > 0xFFFFFFFFu
  return __builtin_clzll(set) ^ 63;
#else
  const uint32_t high = uint32_t(set >> 32);
  return high ? 32 + (__builtin_clz(high) ^ 31) : __builtin_clz(uint32_t(set)) ^ 31;
#endif
}
// Branch-free and inline: the compiler's built-in becomes a library call on
// processors it may not assume to have a population-count instruction. A
// 32-bit build counts the two halves in 32-bit words.
inline int PopCount(Bitboard set) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  set -= (set >> 1) & 0x5555555555555555ULL;
  set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
  set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return int((set * 0x0101010101010101ULL) >> 56);
#else
  uint32_t low = uint32_t(set), high = uint32_t(set >> 32);
  low -= (low >> 1) & 0x55555555u;
  high -= (high >> 1) & 0x55555555u;
  low = (low & 0x33333333u) + ((low >> 2) & 0x33333333u);
  high = (high & 0x33333333u) + ((high >> 2) & 0x33333333u);
  const uint32_t bytes = ((low + (low >> 4)) & 0x0F0F0F0Fu) + ((high + (high >> 4)) & 0x0F0F0F0Fu);
  return int((bytes * 0x01010101u) >> 24);
#endif
}

// Calls visit(square) for each square of set, lowest first. A 32-bit build
// walks the two halves in turn with 32-bit steps: stepping a 64-bit set
// takes a 64-bit subtraction and a scan over both halves at every square.
template <class Visit>
__attribute__((always_inline)) inline void ForEachSquare(Bitboard set, Visit visit) {
#if UINTPTR_MAX > 0xFFFFFFFFu
  for (; set; set &= set - 1) visit(__builtin_ctzll(set));
#else
  for (uint32_t low = uint32_t(set); low; low &= low - 1) visit(__builtin_ctz(low));
  for (uint32_t high = uint32_t(set >> 32); high; high &= high - 1) visit(32 + __builtin_ctz(high));
#endif
}

// The same scans through the 16-bit tables, chunk by chunk.
int FirstBitByTable(Bitboard set);
int LastBitByTable(Bitboard set);
