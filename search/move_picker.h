// Move ordering: hash move, good captures, killers, history, the rest; lazy
// generation per ply, and the killer and history memories.
#pragma once

#include "board/types.h"

constexpr int MOVE_LIST_SIZE = 1000;

// Where NextMove resumes at a ply (move_phase), in the order the phases run.
enum MovePhase {
  PHASE_HASH_MOVE = 0,          // the table's move, if valid
  PHASE_GENERATE_CAPTURES = 1,  // generate, score and sort captures and queen promotions
  PHASE_GOOD_CAPTURES = 2,      // those scoring 0 or more, best first
  PHASE_KILLER1 = 3,            // killer1[ply], if valid and not the hash move
  PHASE_KILLER2 = 4,            // killer2[ply], likewise
  PHASE_GENERATE_QUIETS = 5,    // generate the other moves, hand out the best by history
  PHASE_HISTORY = 6,            // the next best by history while above 0
  PHASE_REST = 7,               // everything left, in list order; then 0
};

extern int move_phase[MAX_PLY + 1];
extern Move move_list[MAX_PLY + 1][MOVE_LIST_SIZE];
extern Move* move_end[MAX_PLY + 1];
extern Move* move_next[MAX_PLY + 1];
extern int good_captures[MAX_PLY + 1];
extern Move killer1[MAX_PLY + 1];
extern Move killer2[MAX_PLY + 1];
extern int64_t history[4096];
extern int capture_scores[MOVE_LIST_SIZE];

void ResetMovePicker(int ply);
Move NextMove(const Position& position, int ply);
void RecordCutoff(int ply, int end, Move move);
void ClearKillersAndHistory();
// Stable exchange sort of moves[0..n) by scores, highest first.
void SortByScore(Move* moves, int* scores, int n);
