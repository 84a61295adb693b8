// Zobrist hashing keys: the fixed-seed lagged-Fibonacci generator, the key
// tables, and the from-scratch key computation.
#pragma once

#include "board/types.h"

extern uint64_t piece_keys[2][7][64];  // [colour][piece code][square]
extern uint64_t enpassant_keys[64];
extern uint64_t castling_keys[4];  // WhiteOO, WhiteOOO, blackOO, blackOOO
extern uint64_t repetition_key;
extern uint64_t side_key;

enum { CASTLE_WHITE_OO = 0, CASTLE_WHITE_OOO = 1, CASTLE_BLACK_OO = 2, CASTLE_BLACK_OOO = 3 };

// The generator's state: 55 words and the two lags' places in them.
struct KeyGenerator {
  uint32_t state[55];
  int index_j;
  int index_k;
};
KeyGenerator SeededKeyGenerator();    // at the start of the fixed stream
uint64_t RandomKey(KeyGenerator& g);  // two 32-bit draws, first in the low half
// Draws all 838 keys in stream order from a seeded generator, once at
// start-up; the tables are read-only afterwards.
void InitKeys();

// Keys of a position computed from its board and rights, not incrementally.
uint64_t ComputeHashKey(const Position& p);
uint64_t ComputePawnKey(const Position& p);
