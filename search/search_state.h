// Search-wide state: per-ply rows, stop flags, counters and root scores.
#pragma once

#include <cstring>

#include "board/types.h"

constexpr int PV_LENGTH = 23;
constexpr Move PV_HASH_MARK = Move(-2);  // follows the 0 ending a line cut by an exact hit

extern Position positions[MAX_PLY + 1];
extern Move pv[MAX_PLY + 1][PV_LENGTH];
extern int in_check[MAX_PLY + 1];
extern Move hash_move[MAX_PLY + 1];
extern Move current_move[MAX_PLY + 1];

// Makes move the head of the line at ply, followed by the child's line: the
// move and then PV_LENGTH - 2 - ply words of row ply + 1, which each ply down
// holds one word fewer of (its moves, the 0 that ends them and the mark).
inline void ExtendPv(int ply, Move move) {
  pv[ply][0] = move;
  std::memcpy(&pv[ply][1], &pv[ply + 1][0], sizeof(Move) * (PV_LENGTH - 2 - ply));
}

extern int abort_search;
extern int input_pending;

// Statistics counters (64-bit so long searches cannot overflow).
extern int64_t search_nodes, quiesce_nodes, leaf_nodes;
extern int64_t fail_high, fail_high_first, fail_high_hash, fail_high_null;
extern int64_t hash_hits;

// Iteration and root-score state.
extern int iteration_depth;
extern Move ponder_move;
extern double branch_factor;
extern int root_score;
extern int last_score;
extern int root_move_done;
extern int root_moves_searched;  // root moves searched to the end in this iteration
extern int selective_depth;      // the deepest ply the search has reached
// The root moves the search may play ("searchmoves"); all when the count is 0.
extern int root_move_count;
extern const Move* root_moves;
extern int ponder_search;
