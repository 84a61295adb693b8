// What the threads of one search share: their node count, the helpers'
// limits and silent observer, the depths they leave out, and their poll.
#include "search/search_group.h"

namespace {

// The helpers in turn: the size of the blocks of depths each searches and
// leaves out in alternation, and where its first block starts.
constexpr int SKIP_SIZE[] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int SKIP_PHASE[] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int SKIP_PATTERNS = int(sizeof SKIP_SIZE / sizeof SKIP_SIZE[0]);

void NoThinking(void*, const ThinkingReport&) {}
int NoInput(void*) { return 0; }
void NoError(void*, const char*) {}
long NoClock(void*) { return 0; }

const SearchObserver silent = {nullptr, NoThinking, NoInput, NoError, NoClock, nullptr};

}  // namespace

int64_t GroupNodes(const SearchThread& t) {
  int64_t nodes = t.counters.search_nodes;
  if (t.group == nullptr) return nodes;
  for (int i = 0; i < t.group->helpers; ++i)
    nodes += t.group->helper_nodes[i].load(std::memory_order_relaxed);
  return nodes;
}

SearchLimits HelperLimits(const SearchLimits& limits) {
  SearchLimits helper = limits;
  helper.pondering = 1;
  // The main thread keeps to the depth asked for.
  helper.max_depth = limits.style == SearchStyle::MODERN ? MODERN_MAX_ITERATION_DEPTH : MAX_ITERATION_DEPTH;
  helper.soft_ends_iterations = 0;
  helper.node_limit = 0;
  helper.poll_interval = HELPER_POLL_NODES;
  helper.poll_countdown = HELPER_POLL_NODES;
  return helper;
}

const SearchObserver& SilentObserver() { return silent; }

bool HelperSkipsDepth(int number, int depth) {
  const int i = (number - 1) % SKIP_PATTERNS;
  return (depth + SKIP_PHASE[i]) / SKIP_SIZE[i] % 2 != 0;
}

bool HelperPoll(SearchThread& t) {
  SearchGroup& group = *t.group;
  t.poll_at = t.counters.search_nodes + HELPER_POLL_NODES;
  group.helper_nodes[t.helper_number - 1].store(t.counters.search_nodes, std::memory_order_relaxed);
  if (group.held.load(std::memory_order_acquire)) group.wait_while_held(group.context);
  if (!group.stop.load(std::memory_order_acquire)) return false;
  t.abort_search = 1;
  return true;
}
