// The stop test run at every poll: the clock against the soft and hard
// limits, with more time while the iteration's score has fallen.
#include "search/stop_test.h"

int TimeUp(SearchThread& t) {
  const SearchLimits& limits = *t.limits;
  t.poll_at = t.counters.search_nodes + limits.poll_interval;
  const unsigned long elapsed =
      CentisecondsBetween(limits.start_ms, t.observer->wall_clock_ms(t.observer->context));
  // A node limit stops the search once its first iteration is done, so that
  // helpers running ahead of a main thread kept off the processor cannot end
  // the search before it has a move of its own.
  if (limits.node_limit > 0 && t.iteration_depth > 1 && GroupNodes(t) >= limits.node_limit) return 1;
  if (limits.pondering) return 0;
  if (elapsed > limits.hard_limit) return 1;
  if (limits.soft_ends_iterations) return 0;
  if (elapsed < limits.soft_limit) return 0;
  if (!t.root_move_done) return 1;
  const int root_score = t.root_score, last_score = t.last_score;
  if (root_score >= last_score - 25) return 1;
  if (root_score > 350 && root_score >= last_score - 60) return 1;
  // Compared as signed numbers: a clock already run below zero never asks
  // for more time.
  const long long remaining = (long long)limits.time_left - (long long)elapsed;
  if (double(limits.soft_limit) * 2.5 > double(elapsed) && remaining > 50) return 0;
  if (root_score >= last_score - 60) return 1;
  if (elapsed >= 6 * limits.soft_limit) return 1;
  return remaining > 50 ? 0 : 1;
}
