// A finished search's answer, read from its thread's record.
#include "search/search_result.h"

#include "search/search_group.h"

// Reads the root row and figures without changing the record; a pondering or input-ended search
// gives no best move, though its line is still reported.
SearchResult ResultOf(const SearchThread& t, const SearchLimits& limits) {
  SearchResult result;
  result.line_move = t.pv[0][0];
  result.best_move = limits.pondering || t.input_pending ? 0 : t.pv[0][0];
  result.ponder_move = result.best_move != 0 ? t.pv[0][1] : 0;
  // BeginSearch clears only the row's first word, so the second may be left from an earlier search
  // unless a move stands before it.
  result.line_reply = t.pv[0][0] != 0 ? t.pv[0][1] : 0;
  result.selective_depth = t.selective_depth;
  result.last_score = t.last_score;
  result.iteration_depth = t.iteration_depth;
  result.stopped = t.abort_search;
  result.ended_by_input = t.input_pending;
  result.pondering = limits.pondering;
  result.branch_factor = t.branch_factor;
  result.counters = t.counters;
  result.all_nodes = GroupNodes(t);
  // With poll_at 5000 and 4200 nodes counted, 800 remain; BeginSearch counts from zero again, so
  // it can take this as its first poll_at.
  result.poll_countdown = t.poll_at - t.counters.search_nodes;
  return result;
}
