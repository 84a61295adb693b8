// The stop test run at every poll of the search, and the poll itself.
#pragma once

#include "search/search_group.h"
#include "search/search_thread.h"

// 1 when the search must stop now: the clock of t's limits against its
// soft and hard limits, with more time while the iteration's score has
// fallen. Sets the next poll a poll interval on.
int TimeUp(SearchThread& t);

// Polls when the nodes counted so far have reached the next poll. At a poll
// the search is stopped (abort_search) when the time is up or the observer
// says a line waits (input_pending as well); returns whether it was. A
// helper looks only at its group's stop.
inline bool PollStops(SearchThread& t) {
  if (t.counters.search_nodes < t.poll_at) return false;
  if (t.helper_number != 0) return HelperPoll(t);
  if (TimeUp(t)) {
    t.abort_search = 1;
    return true;
  }
  if (t.observer->input_waiting(t.observer->context)) {
    t.abort_search = 1;
    t.input_pending = 1;
    return true;
  }
  return false;
}
