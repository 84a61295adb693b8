// The helper threads of the engine's searches: a pool of threads that wait
// on one monitor for the next search, run Iterate as helpers of the group
// and tell the main thread when they have stopped.
#include "game/search_threads.h"

#include <new>

#include "eval/evaluate.h"
#include "platform/large_block.h"
#include "platform/platform.h"
#include "search/search_group.h"

namespace {

// Runs on a helper's thread through group.wait_while_held. The stop flag ends the wait too, or a
// search that ends while held would wait for its helpers for good.
void WaitWhileHeld(void* context) {
  HelperPool& pool = *static_cast<HelperPool*>(context);
  const SearchGroup& group = pool.group;
  LockMonitor(&pool.monitor);
  while (group.held.load() && !group.stop.load()) WaitMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
}

void HelperBody(void* argument) {
  SearchHelper& helper = *static_cast<SearchHelper*>(argument);
  HelperPool& pool = *helper.pool;
  LockMonitor(&pool.monitor);
  for (;;) {
    while (helper.searched == pool.search && helper.number <= pool.last_wanted) WaitMonitor(&pool.monitor);
    // Tested before a new search is taken up, so an unwanted helper leaves without searching.
    if (helper.number > pool.last_wanted) break;
    helper.searched = pool.search;
    // The monitor is let go for the search, so that the helpers run side by side; root, history
    // and limits stay put until searching is back to 0.
    UnlockMonitor(&pool.monitor);
    const SearchResult result =
        Iterate(*helper.record, *pool.root, pool.history, pool.limits, SilentObserver());
    // Stored before searching is lowered, so the main thread finds the final count when it adds up
    // the nodes.
    pool.group.helper_nodes[helper.number - 1].store(result.counters.search_nodes);
    LockMonitor(&pool.monitor);
    if (--pool.searching == 0) NotifyMonitor(&pool.monitor);
  }
  UnlockMonitor(&pool.monitor);
}

// Also clears up a half-built helper from AddHelper. A started thread must have been joined first,
// as it uses the record and table.
void FreeHelper(SearchHelper& helper) {
  delete helper.record;
  FreeLargeBlock(helper.pawn_block);
  helper.record = nullptr;
  helper.pawn_table = nullptr;
  helper.pawn_block = nullptr;
}

// Ends the helpers numbered above `keep` and frees them.
void EndHelpersAbove(HelperPool& pool, int keep) {
  LockMonitor(&pool.monitor);
  pool.last_wanted = keep;
  NotifyMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
  // Slot i holds helper number i + 1: with 3 helpers and keep 1, slots 1 and 2 (numbers 2 and 3)
  // are joined and freed.
  for (int i = keep; i < pool.helpers; ++i) {
    JoinThread(&pool.helper[i].thread);
    FreeHelper(pool.helper[i]);
  }
  pool.helpers = keep;
  LockMonitor(&pool.monitor);
  // Without this reset, a helper added later with a number above keep would end as soon as it
  // started.
  pool.last_wanted = INT_MAX;
  UnlockMonitor(&pool.monitor);
}

// A new helper, pool.helpers + 1, started and waiting; false when it cannot be had.
bool AddHelper(HelperPool& pool) {
  SearchHelper& helper = pool.helper[pool.helpers];
  helper.record = new (std::nothrow) SearchThread();
  helper.pawn_table = static_cast<PawnHashEntry*>(
      AllocateLargeBlock(sizeof(PawnHashEntry) * PAWN_HASH_SIZE, &helper.pawn_block));
  if (helper.record == nullptr || helper.pawn_table == nullptr) {
    FreeHelper(helper);
    return false;
  }
  helper.pool = &pool;
  helper.number = pool.helpers + 1;
  helper.record->pawn_table = helper.pawn_table;
  helper.record->group = &pool.group;
  helper.record->helper_number = helper.number;
  // Starts level with the pool's count, so the new thread waits for the next search instead of
  // taking up an old one whose root may be gone.
  helper.searched = pool.search;
  // The thread reads these fields at once, so they are filled in before it starts.
  if (!StartThread(&helper.thread, HelperBody, &helper)) {
    FreeHelper(helper);
    return false;
  }
  // Counted once the thread runs, so EndHelpersAbove does not join one that failed to start.
  ++pool.helpers;
  return true;
}

}  // namespace

HelperPool::~HelperPool() {
  // Without helpers there is no thread to end, and the monitor may not have been set up.
  if (helpers == 0) return;
  group.stop.store(1);
  EndHelpersAbove(*this, 0);
}

bool SetSearchThreads(HelperPool& pool, int count) {
  // The caller's own thread is one of count: 4 asks for 3 helpers, and 1 or less for none.
  const int wanted = count < 1 ? 0 : (count - 1 > MAX_SEARCH_HELPERS ? MAX_SEARCH_HELPERS : count - 1);
  if (!pool.monitor_ready) {
    InitMonitor(&pool.monitor);
    pool.monitor_ready = true;
    pool.last_wanted = INT_MAX;
    pool.group.wait_while_held = WaitWhileHeld;
    // The group keeps the pool's address, so the pool must stay where it is.
    pool.group.context = &pool;
  }
  if (wanted < pool.helpers) EndHelpersAbove(pool, wanted);
  const int before = pool.helpers;
  while (pool.helpers < wanted) {
    if (!AddHelper(pool)) {
      // Drops just the helpers added by this call, which restores the earlier count.
      EndHelpersAbove(pool, before);
      return false;
    }
  }
  return true;
}

int SearchThreads(const HelperPool& pool) { return pool.helpers + 1; }

SearchResult IterateWithHelpers(HelperPool& pool, SearchThread& t, const Position& position,
                                const uint64_t* history, const SearchLimits& limits,
                                const SearchObserver& observer) {
  t.helper_number = 0;
  if (pool.helpers == 0) {
    t.group = nullptr;
    return Iterate(t, position, history, limits, observer);
  }
  SearchGroup& group = pool.group;
  t.group = &group;
  group.helpers = pool.helpers;
  // Cleared before the search is handed out: the stop left by the previous search would end the
  // helpers at once.
  group.stop.store(0);
  group.held.store(0);
  for (int i = 0; i < pool.helpers; ++i) group.helper_nodes[i].store(0);
  LockMonitor(&pool.monitor);
  pool.root = &position;
  pool.history = history;
  pool.limits = HelperLimits(limits);
  pool.searching = pool.helpers;
  // The new count is what sends the waiting helpers off, so it changes under the same lock as the
  // root, history and limits they then read.
  ++pool.search;
  NotifyMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);

  SearchResult result = Iterate(t, position, history, limits, observer);

  // Set before the lock is taken: a helper that saw the old flag is already waiting when the
  // notice comes, so it cannot miss it.
  group.stop.store(1);
  LockMonitor(&pool.monitor);
  NotifyMonitor(&pool.monitor);  // a held helper wakes to the stop
  while (pool.searching > 0) WaitMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
  result.all_nodes = GroupNodes(t);
  return result;
}

// Holding needs just the flag, which helpers look at as they search; letting go must also wake
// those asleep in WaitWhileHeld.
void HoldHelpers(HelperPool& pool, bool held) {
  if (pool.helpers == 0) return;
  pool.group.held.store(held ? 1 : 0);
  if (held) return;
  LockMonitor(&pool.monitor);
  NotifyMonitor(&pool.monitor);
  UnlockMonitor(&pool.monitor);
}
