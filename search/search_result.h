// What a search hands back to its caller, and how a finished search in a
// thread's record becomes that answer; the same for both search styles.
#pragma once

#include "board/types.h"
#include "search/search_thread.h"

// What a search hands back.
struct SearchResult {
  Move best_move;       // 0 when ended by input, pondering, or with no legal move at the root
  Move line_move;       // the root line's first move when the search ended: the best so far, or 0
  Move ponder_move;     // the expected reply (the root line's second move) with best_move, else 0
  Move line_reply;      // the root line's second move when the search ended, or 0
  int selective_depth;  // the deepest ply the search reached
  int last_score;       // score of the last completed iteration, for the side to move
  // The iteration in progress when the search ended; one past the last
  // when every iteration ran.
  int iteration_depth;
  int stopped;         // ended by the clock or by waiting input
  int ended_by_input;  // a line waits: the driver reads it
  int pondering;       // ran without a time limit, as asked: no move, no report
  double branch_factor;
  SearchCounters counters;  // the thread's own
  // The nodes of every thread of the search (the helpers' as far as they
  // had got when the search ended; their caller adds what followed).
  int64_t all_nodes;
  // Nodes left to the next poll: the poll period runs on into the next search.
  int64_t poll_countdown;
};

// What a search that has ended in t tells its caller: the move, the reply
// to ponder on, the figures of the report after it.
SearchResult ResultOf(const SearchThread& t, const SearchLimits& limits);
