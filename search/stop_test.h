// The stop test run at every poll of the search, and the poll itself.
#pragma once

#include "driver/clock.h"
#include "driver/modern_session.h"
#include "driver/platform.h"
#include "search/search_state.h"

int TimeUp();

// Counts one node towards the next poll. At a poll the search is stopped
// (abort_search) when the time is up or a line waits on standard input
// (input_pending as well); returns whether it was.
inline bool PollStops() {
  if (--poll_countdown > 0) return false;
  if (TimeUp()) {
    abort_search = 1;
    return true;
  }
  if (extended_mode ? ModernPoll() : InputWaiting()) {
    abort_search = 1;
    input_pending = 1;
    return true;
  }
  return false;
}
