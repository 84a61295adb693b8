// The helper threads of the engine's searches: a pool of threads that wait
// on one monitor for the next search, run Iterate as helpers of the group
// and tell the main thread when they have stopped.
#include "game/search_threads.h"

#include <climits>
#include <new>

#include "eval/evaluate.h"
#include "platform/large_block.h"
#include "platform/platform.h"
#include "search/search_group.h"

namespace {

struct Helper {
  SearchThread* record;
  PawnHashEntry* pawn_table;  // on large pages, as the main thread's
  void* pawn_block;
  PlatformThread thread;
  int number;         // from 1
  uint64_t searched;  // the last search it has taken up
};

// Only the main thread changes the pool. What the helpers read of it
// (search, searching, last_wanted and the search handed out) it changes
// under the monitor, and the search handed out only while none searches.
struct Pool {
  PlatformMonitor monitor;
  bool monitor_ready;
  int helpers;
  Helper helper[MAX_SEARCH_HELPERS];
  uint64_t search;  // counts the searches handed to the helpers
  int searching;    // helpers that have not yet stopped the current one
  int last_wanted;  // a helper numbered above this ends
  // The search the helpers take up: the caller's root and keys, which
  // stay in place until every helper has stopped.
  const Position* root;
  const uint64_t* history;
  SearchLimits limits;
};

Pool pool;
SearchGroup group;

void WaitWhileHeld(void*) {
  LockMonitor(&pool.monitor);
  while (group.held.load() && !group.stop.load()) WaitMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
}

void HelperBody(void* argument) {
  Helper& helper = *static_cast<Helper*>(argument);
  LockMonitor(&pool.monitor);
  for (;;) {
    while (helper.searched == pool.search && helper.number <= pool.last_wanted) WaitMonitor(&pool.monitor);
    if (helper.number > pool.last_wanted) break;
    helper.searched = pool.search;
    UnlockMonitor(&pool.monitor);
    const SearchResult result =
        Iterate(*helper.record, *pool.root, pool.history, pool.limits, SilentObserver());
    group.helper_nodes[helper.number - 1].store(result.counters.search_nodes);
    LockMonitor(&pool.monitor);
    if (--pool.searching == 0) NotifyMonitor(&pool.monitor);
  }
  UnlockMonitor(&pool.monitor);
}

void FreeHelper(Helper& helper) {
  delete helper.record;
  FreeLargeBlock(helper.pawn_block);
  helper.record = nullptr;
  helper.pawn_table = nullptr;
  helper.pawn_block = nullptr;
}

// Ends the helpers numbered above `keep` and frees them.
void EndHelpersAbove(int keep) {
  LockMonitor(&pool.monitor);
  pool.last_wanted = keep;
  NotifyMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
  for (int i = keep; i < pool.helpers; ++i) {
    JoinThread(&pool.helper[i].thread);
    FreeHelper(pool.helper[i]);
  }
  pool.helpers = keep;
  LockMonitor(&pool.monitor);
  pool.last_wanted = INT_MAX;
  UnlockMonitor(&pool.monitor);
}

// A new helper, pool.helpers + 1, started and waiting; false when it cannot be had.
bool AddHelper() {
  Helper& helper = pool.helper[pool.helpers];
  helper.record = new (std::nothrow) SearchThread();
  helper.pawn_table = static_cast<PawnHashEntry*>(
      AllocateLargeBlock(sizeof(PawnHashEntry) * PAWN_HASH_SIZE, &helper.pawn_block));
  if (helper.record == nullptr || helper.pawn_table == nullptr) {
    FreeHelper(helper);
    return false;
  }
  helper.number = pool.helpers + 1;
  helper.record->pawn_table = helper.pawn_table;
  helper.record->group = &group;
  helper.record->helper_number = helper.number;
  helper.searched = pool.search;
  if (!StartThread(&helper.thread, HelperBody, &helper)) {
    FreeHelper(helper);
    return false;
  }
  ++pool.helpers;
  return true;
}

}  // namespace

bool SetSearchThreads(int count) {
  const int wanted = count < 1 ? 0 : (count - 1 > MAX_SEARCH_HELPERS ? MAX_SEARCH_HELPERS : count - 1);
  if (!pool.monitor_ready) {
    InitMonitor(&pool.monitor);
    pool.monitor_ready = true;
    pool.last_wanted = INT_MAX;
    group.wait_while_held = WaitWhileHeld;
  }
  if (wanted < pool.helpers) EndHelpersAbove(wanted);
  const int before = pool.helpers;
  while (pool.helpers < wanted) {
    if (!AddHelper()) {
      EndHelpersAbove(before);
      return false;
    }
  }
  return true;
}

int SearchThreads() { return pool.helpers + 1; }

SearchResult IterateWithHelpers(SearchThread& t, const Position& position, const uint64_t* history,
                                const SearchLimits& limits, const SearchObserver& observer) {
  t.helper_number = 0;
  if (pool.helpers == 0) {
    t.group = nullptr;
    return Iterate(t, position, history, limits, observer);
  }
  t.group = &group;
  group.helpers = pool.helpers;
  group.stop.store(0);
  group.held.store(0);
  for (int i = 0; i < pool.helpers; ++i) group.helper_nodes[i].store(0);
  LockMonitor(&pool.monitor);
  pool.root = &position;
  pool.history = history;
  pool.limits = HelperLimits(limits);
  pool.searching = pool.helpers;
  ++pool.search;
  NotifyMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);

  SearchResult result = Iterate(t, position, history, limits, observer);

  group.stop.store(1);
  LockMonitor(&pool.monitor);
  NotifyMonitor(&pool.monitor);  // a held helper wakes to the stop
  while (pool.searching > 0) WaitMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
  result.all_nodes = GroupNodes(t);
  return result;
}

void HoldHelpers(bool held) {
  if (pool.helpers == 0) return;
  group.held.store(held ? 1 : 0);
  if (held) return;
  LockMonitor(&pool.monitor);
  NotifyMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
}
