// The start of a search in its thread's record, and the search's error
// reports.
#include "search/search_thread.h"

#include <cstdarg>
#include <cstdio>

#include "movegen/attacks.h"

void BeginSearch(SearchThread& t, const Position& position, const uint64_t* history,
                 const SearchLimits& limits, const SearchObserver& observer) {
  t.limits = &limits;
  t.observer = &observer;
  t.engine_side = limits.engine_side;
  t.counters = SearchCounters();
  t.abort_search = t.input_pending = 0;
  t.poll_at = limits.poll_countdown;  // from no nodes counted
  t.iteration_depth = 1;
  t.root_score = t.last_score = 0;
  t.root_move_done = 0;
  t.root_moves_searched = 0;
  t.selective_depth = 0;
  t.excluded_root_move_count = 0;
  t.multipv_index = 0;
  ClearKillersAndHistory(t.picker);
  t.pv[0][0] = 0;
  t.in_check[0] = InCheck(position);
  t.positions[0] = position;
  // The slots the draw test reads at the root and below.
  const int start = position.repetition_start, end = position.repetition_end;
  if (end > start) std::memcpy(&t.key_history[start], &history[start], sizeof(uint64_t) * (end - start));
}

void ReportSearchError(const SearchThread& t, const char* format, ...) {
  char message[200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  t.observer->error(t.observer->context, message);
}
