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

// 1 when the processor has a population-count instruction (found by
// BuildEvaluationTables): the evaluation then runs a copy of itself compiled
// to use it. Both copies give the same scores.
extern int hardware_popcount;

void BuildEvaluationTables();
void ClearPawnHashTable();
int PawnStructureScore(const Position& p);  // White's point of view
