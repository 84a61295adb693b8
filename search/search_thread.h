// One searching thread's state: everything a search writes while it runs,
// in one plain record, so that several searches can run at once. The
// per-ply rows, the move picker, the counters, the root scores, the stop
// flags and the poll countdown, a key history of its own, and the pawn
// table, limits and observer it works with.
#pragma once

#include <cstring>

#include "board/types.h"
#include "eval/evaluate.h"
#include "search/modern_state.h"
#include "search/move_picker.h"
#include "search/search_limits.h"
#include "search/search_observer.h"

struct SearchGroup;

constexpr int PV_LENGTH = 23;
constexpr int MAX_MULTI_PV = 64;
constexpr Move PV_HASH_MARK = Move(-2);  // follows the 0 ending a line cut by an exact hit

// Statistics counters (64-bit so long searches cannot overflow). The three
// that every leaf counts lie apart: side by side, the compiler would add to
// two of them with one vector load, add and store, where two plain
// additions to memory take an instruction less.
struct SearchCounters {
  int64_t search_nodes;
  int64_t fail_high;
  int64_t quiesce_nodes;
  int64_t fail_high_first;
  int64_t leaf_nodes;
  int64_t fail_high_hash, fail_high_null;
  int64_t hash_hits;
};

struct SearchThread {
  // Per ply: the position, its best line, its check flag, the table's move
  // and the move being searched.
  alignas(32) Position positions[MAX_PLY + 1];
  Move pv[MAX_PLY + 1][PV_LENGTH];
  int in_check[MAX_PLY + 1];
  Move hash_move[MAX_PLY + 1];
  Move current_move[MAX_PLY + 1];

  SearchCounters counters;
  // The node count (counters.search_nodes) at which the next poll comes:
  // every node, counted there, brings it one nearer.
  int64_t poll_at;
  int abort_search;   // stopped: every caller returns at once, nothing more is stored
  int input_pending;  // stopped because a line waits on standard input

  // Iteration and root-score state, which the stop test weighs.
  int iteration_depth;
  // Nodes of the last iteration over those of the one before; kept from
  // search to search, as a search that ends after depth 1 sets none.
  double branch_factor;
  int root_score;  // best score so far in the iteration in progress
  int last_score;  // score of the last completed iteration
  int root_move_done;
  int root_moves_searched;  // root moves searched to the end in the iteration in progress
  int selective_depth;      // the deepest ply the search has reached
  // MultiPV: the root moves that earlier lines of the iteration have taken,
  // and the line being searched (0 for the first).
  Move excluded_root_moves[MAX_MULTI_PV];
  int excluded_root_move_count;
  int multipv_index;

  int engine_side;  // from the limits: draws score -DRAW_SCORE for it to move
  // The threads searching the same root with this one (search/search_group.h),
  // or nullptr for a search alone; and this one's place among them: 0 for
  // the thread that decides and reports, 1 and up for helpers. Set by the
  // caller, kept from search to search.
  SearchGroup* group;
  int helper_number;
  // The pawn table the evaluation caches in (PAWN_HASH_SIZE entries): the
  // record's owner allocates it and keeps it from search to search.
  PawnHashEntry* pawn_table;
  const SearchLimits* limits;
  const SearchObserver* observer;

  MovePicker picker;
  // The game's keys before the root, copied in, and the search's behind them.
  uint64_t key_history[KEY_HISTORY_SIZE];
  // The modern style's rows and histories; last, so that the original
  // search's fields keep their places.
  ModernState modern;
};

// Makes move the head of the line at ply, followed by the child's line: the
// move and then PV_LENGTH - 2 - ply words of row ply + 1, which each ply down
// holds one word fewer of (its moves, the 0 that ends them and the mark).
inline void ExtendPv(SearchThread& t, int ply, Move move) {
  t.pv[ply][0] = move;
  std::memcpy(&t.pv[ply][1], &t.pv[ply + 1][0], sizeof(Move) * (PV_LENGTH - 2 - ply));
}

// Starts a search of position in t: counters, flags, killers and history
// cleared, the limits and observer noted (both must outlive the search),
// the position at ply 0 and its keys of the game (the ones its
// repetition_start and repetition_end index in history) copied in.
void BeginSearch(SearchThread& t, const Position& position, const uint64_t* history,
                 const SearchLimits& limits, const SearchObserver& observer);

// An internal error, formatted and handed to the observer.
void ReportSearchError(const SearchThread& t, const char* format, ...) __attribute__((format(printf, 2, 3)));
