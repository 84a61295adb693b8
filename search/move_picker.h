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

// The picker's state for every ply of one search, and the killer and
// history memories it is fed with.
struct MovePicker {
  int move_phase[MAX_PLY + 1];
  Move* move_end[MAX_PLY + 1];
  Move* move_next[MAX_PLY + 1];
  int good_captures[MAX_PLY + 1];
  Move killer1[MAX_PLY + 1];
  Move killer2[MAX_PLY + 1];
  int64_t history[4096];
  // Changes of the history table, counted: while the count stands still, the
  // history order of a ply's moves found once stays right. Most plies run
  // their whole move loop without one (the children of a frontier node only
  // search captures), so the order is sorted once instead of walked per move.
  uint64_t history_changes;
  // Per ply: the number of moves with history above 0, the next to hand
  // out, and the history_changes they were taken at; their list offsets,
  // in list order at first and then by falling history (ties in list order).
  int history_count[MAX_PLY + 1];
  int history_next[MAX_PLY + 1];
  uint64_t history_taken_at[MAX_PLY + 1];
  uint16_t history_slots[MAX_PLY + 1][MOVE_LIST_SIZE];
  // Scores of the captures being sorted, at one ply at a time: each user
  // consumes them before the next ply runs.
  int capture_scores[MOVE_LIST_SIZE];
  Move move_list[MAX_PLY + 1][MOVE_LIST_SIZE];
};

struct SearchThread;

void ResetMovePicker(SearchThread& t, int ply);
Move NextMove(SearchThread& t, const Position& position, int ply);
void RecordCutoff(MovePicker& picker, int ply, int end, Move move);
void ClearKillersAndHistory(MovePicker& picker);
// Stable exchange sort of moves[0..n) by scores, highest first.
void SortByScore(Move* moves, int* scores, int n);
