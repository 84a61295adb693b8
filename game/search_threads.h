// The threads of the engine's searches: the helpers that search beside a
// search of the modern modes (1 thread by default, and always in the
// default programs), each with a record and a pawn table of its own,
// allocated when the count is set and kept waiting between searches.
#pragma once

#include <climits>

#include "platform/platform.h"
#include "search/iterate.h"
#include "search/search_group.h"

struct HelperPool;

// One helper: its thread, its search record and pawn table (allocated when
// it is added), and the last search it has taken up.
struct SearchHelper {
  HelperPool* pool;
  SearchThread* record;
  PawnHashEntry* pawn_table;  // on large pages, as the main thread's
  void* pawn_block;
  PlatformThread thread;
  int number;         // from 1
  uint64_t searched;  // the last search it has taken up
};

// The helpers of the engine's searches and the group they search in. Only
// the thread that searches changes the pool. What the helpers read of it
// (search, searching, last_wanted and the search handed out) it changes
// under the monitor, and the search handed out only while none searches.
// The helpers are ended when the pool ends.
struct HelperPool {
  HelperPool() = default;
  HelperPool(const HelperPool&) = delete;
  HelperPool& operator=(const HelperPool&) = delete;
  ~HelperPool();

  PlatformMonitor monitor = {};
  bool monitor_ready = false;
  int helpers = 0;
  SearchHelper helper[MAX_SEARCH_HELPERS] = {};
  uint64_t search = 0;        // counts the searches handed to the helpers
  int searching = 0;          // helpers that have not yet stopped the current one
  int last_wanted = INT_MAX;  // a helper numbered above this ends
  // The search the helpers take up: the caller's root and keys, which
  // stay in place until every helper has stopped.
  const Position* root = nullptr;
  const uint64_t* history = nullptr;
  SearchLimits limits = {};
  SearchGroup group{};
};

// Makes the searches of pool's owner run on count threads, 1 (the search
// alone) up to what the group holds; the callers keep count within the
// processors. Helpers are allocated and started, or ended and freed, here,
// between searches. false, with the threads as they were, when memory or a
// thread cannot be had.
bool SetSearchThreads(HelperPool& pool, int count);
// The threads the searches of pool's owner run on.
int SearchThreads(const HelperPool& pool);

// Iterate on t, with the pool's helpers searching the same root beside it
// until t's search ends; returns once they have all stopped, the result's
// all_nodes counting theirs.
SearchResult IterateWithHelpers(HelperPool& pool, SearchThread& t, const Position& position,
                                const uint64_t* history, const SearchLimits& limits,
                                const SearchObserver& observer);

// Holds the helpers of the running search at their next poll (the search
// is paused), or lets them go on.
void HoldHelpers(HelperPool& pool, bool held);
