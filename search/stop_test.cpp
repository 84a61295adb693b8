// The stop test run at every poll: the clock against the soft and hard
// limits, with more time while the iteration's score has fallen.
#include "search/stop_test.h"

#include "driver/clock.h"
#include "search/search_state.h"

int TimeUp() {
  poll_countdown = poll_interval;
  const unsigned long elapsed = ElapsedCentiseconds();
  if (ponder_search) return 0;
  if (elapsed > hard_limit) return 1;
  if (elapsed < soft_limit) return 0;
  if (!root_move_done) return 1;
  if (root_score >= last_score - 25) return 1;
  if (root_score > 350 && root_score >= last_score - 60) return 1;
  // Compared as signed numbers: a clock already run below zero never asks
  // for more time.
  const long long remaining = (long long)time_left - (long long)elapsed;
  if (double(soft_limit) * 2.5 > double(elapsed) && remaining > 50) return 0;
  if (root_score >= last_score - 60) return 1;
  if (elapsed >= 6 * soft_limit) return 1;
  return remaining > 50 ? 0 : 1;
}
