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

uint64_t RandomKey();  // two 32-bit draws, first in the low half
void InitKeys();       // draws all 838 keys in stream order

// Keys of a position computed from its board and rights, not incrementally.
uint64_t ComputeHashKey(const Position& p);
uint64_t ComputePawnKey(const Position& p);
