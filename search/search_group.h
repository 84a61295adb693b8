// Several threads searching one root at once: the main thread, which
// decides the move and reports, and helpers that search the same root
// beside it, each in a record of its own, sharing only the transposition
// table. A helper runs Iterate as any search does, with limits without a
// clock and an observer that prints nothing; it skips some depths so that
// the threads spread over several, and its polls look at nothing but the
// group's stop (and its hold while the search is paused).
#pragma once

#include <atomic>
#include <cstdint>

#include "search/search_thread.h"

constexpr int MAX_SEARCH_HELPERS = 255;
// Nodes a helper searches between two looks at the stop.
constexpr uint32_t HELPER_POLL_NODES = 1024;

struct SearchGroup {
  std::atomic<int> stop;  // the main thread has decided: helpers stop at their next poll
  std::atomic<int> held;  // paused: helpers call wait_while_held at their next poll
  void (*wait_while_held)(void* context);
  void* context;
  int helpers;  // helpers searching beside the main thread
  // Each helper's nodes, as of its last poll (its whole count once it has
  // stopped).
  std::atomic<int64_t> helper_nodes[MAX_SEARCH_HELPERS];
};

// The nodes of t and of the helpers of its group so far.
int64_t GroupNodes(const SearchThread& t);

// The limits of a helper of a search under limits: the same root moves and
// engine side; no clock, node limit or depth limit (the main thread keeps
// to those and stops the helpers); polls every HELPER_POLL_NODES.
SearchLimits HelperLimits(const SearchLimits& limits);
// The observer of a helper: it hears everything and says nothing.
const SearchObserver& SilentObserver();

// Whether helper number (from 1) leaves out the iteration of depth: the
// helpers are spread in blocks of one to four depths, so that at any time
// some of them search ahead of the main thread.
bool HelperSkipsDepth(int number, int depth);

// A helper's poll: its nodes published, and whether the group is stopped.
bool HelperPoll(SearchThread& t);
