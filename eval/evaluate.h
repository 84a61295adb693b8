// Static evaluation tables, the evaluation's cheap exits and its full
// score, and the pawn-structure score with the pawn tables it caches in.
// Position::Evaluate and Position::StaticExchange are declared in
// board/types.h.
#pragma once

#include <cstddef>

#include "board/types.h"

extern int piece_value[7];  // 0, 100, 300, 300, 500, 900, 4500
// The values BuildEvaluationTables gives piece_value; code that values a
// piece it names reads them here, as constants.
inline constexpr int PIECE_VALUES[7] = {0, 100, 300, 300, 500, 900, 4500};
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
// A pawn table holds PAWN_HASH_SIZE entries; each search thread's record
// points at its own (SearchThread::pawn_table). It is a cache only: which
// one a search uses, or none (Position::Evaluate), changes no score.
constexpr int PAWN_HASH_SIZE = 1 << 19;
constexpr size_t PAWN_TABLE_BYTES = sizeof(PawnHashEntry) * PAWN_HASH_SIZE;

// 1 when the processor has a population-count instruction (found by
// BuildEvaluationTables): the evaluation then runs a copy of itself compiled
// to use it. Both copies give the same scores.
extern int hardware_popcount;

void BuildEvaluationTables();
// Empties a pawn table of PAWN_HASH_SIZE entries.
void ClearPawnTable(PawnHashEntry* table);
// White's point of view, cached in table (PAWN_HASH_SIZE entries).
int PawnStructureScore(const Position& p, PawnHashEntry* table);
// The same worked out afresh, without a table.
int PawnStructureOf(const Position& p);

// Position::Evaluate in two parts, so that the search can take the cheap
// exits inline. The first gives the score (and 1) when no positional term
// matters: a lone minor piece (or nothing) on each side and no pawns, which
// nobody can win and the engine (playing engine_side) should not steer
// into, or material alone so far outside the window that the terms cannot
// bring it back (alpha or beta is the score then). Otherwise it gives 0,
// and the score is FullEvaluate. Position::Evaluate passes the
// engine_side it is given and works out the pawn structure without a table.
constexpr int LAZY_MARGIN = 100;
inline int EvaluateWithoutTerms(const Position& p, int engine_side, int alpha, int beta, int* score) {
  if (!(p.white_pawns | p.black_pawns) && p.white_material <= 300 && p.black_material <= 300) {
    *score = p.white_to_move == engine_side ? -DRAW_SCORE : DRAW_SCORE;
    return 1;
  }
  const int material = p.white_material - p.black_material;
  const int balance = p.white_to_move ? material : -material;
  if (balance < alpha - LAZY_MARGIN) {
    *score = alpha;
    return 1;
  }
  if (balance > beta + LAZY_MARGIN) {
    *score = beta;
    return 1;
  }
  return 0;
}
// Material and every term, for the side to move; the pawn structure cached in pawn_table.
int FullEvaluate(const Position& p, PawnHashEntry* pawn_table);
