// Static evaluation tables and the pawn-structure score with its pawn hash
// table. Position::Evaluate and Position::StaticExchange are declared in
// board/types.h.
#pragma once

#include "board/types.h"

extern int piece_value[7];  // 0, 100, 300, 300, 500, 900, 4500
extern Bitboard white_king_shelter[64];
extern Bitboard black_king_shelter[64];
extern Bitboard white_front_mask[64];
extern Bitboard black_front_mask[64];
extern Bitboard white_passed_mask[64];
extern Bitboard black_passed_mask[64];
extern Bitboard adjacent_files_mask[64];

struct PawnHashEntry {
  uint64_t key;
  int32_t score;
};
constexpr int PAWN_HASH_SIZE = 1 << 19;
extern PawnHashEntry pawn_hash_table[PAWN_HASH_SIZE];

// Number of squares in a set, branch-free and inline: the evaluation counts
// many sets per call, and the compiler's built-in becomes a library call on
// processors it may not assume to have a population-count instruction.
inline int CountSquares(Bitboard set) {
  set -= (set >> 1) & 0x5555555555555555ULL;
  set = (set & 0x3333333333333333ULL) + ((set >> 2) & 0x3333333333333333ULL);
  set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return int((set * 0x0101010101010101ULL) >> 56);
}

void BuildEvaluationTables();
void ClearPawnHashTable();
int PawnStructureScore(const Position& p);  // White's point of view
