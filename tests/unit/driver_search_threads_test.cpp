// Searches on several threads: one thread searches node for node as the
// search alone does; several find a legal move, every helper searches and
// the nodes reported are the sum of all threads'; the helpers stop with the
// main thread, on a count of threads beyond the processors too; and the
// count can be changed between searches.
#include <gtest/gtest.h>

#include <vector>

#include "board/fen.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/search_threads.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "search/hash_table.h"
#include "search/search_group.h"
#include "search_record.h"

namespace {

// The searches report to the silent observer: they print nothing.
class SearchThreadsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  void SetUp() override { ClearHashTable(); }
  void TearDown() override { EXPECT_TRUE(SetSearchThreads(pool, 1)); }

  // The keys before a root read from a FEN or set up anew: its own alone.
  static std::vector<uint64_t> RootKeys(const Position& p) {
    std::vector<uint64_t> keys(KEY_HISTORY_SIZE);
    keys[p.repetition_end - 1] = p.hash_key;
    return keys;
  }

  SearchResult Run(const Position& p, const SearchLimits& limits) {
    record.limits = limits;
    const std::vector<uint64_t> keys = RootKeys(p);
    return IterateWithHelpers(pool, *record, p, keys.data(), record.limits, SilentObserver());
  }

  static bool IsLegal(const Position& p, Move m) {
    Move moves[256];
    const Move* end = GenerateLegalMoves(p, moves);
    for (const Move* at = moves; at != end; ++at) {
      if (*at == m) return true;
    }
    return false;
  }

  SearchRecord record;
  HelperPool pool;
};

const char* const kMiddlegame = "r1bq1rk1/pp1nppbp/2p2np1/8/2QPPB2/2N2N2/PP3PPP/R3KB1R w KQ - 1 9";

TEST_F(SearchThreadsTest, OneThreadSearchesAsTheSearchAlone) {
  Position p;
  ASSERT_TRUE(ReadFen(kMiddlegame, p));
  ASSERT_TRUE(SetSearchThreads(pool, 1));
  EXPECT_EQ(SearchThreads(pool), 1);
  const SearchResult threaded = Run(p, FixedDepth(6, WHITE));
  ClearHashTable();
  SearchRecord alone;
  alone.limits = FixedDepth(6, WHITE);
  const SearchResult single = Iterate(*alone, p, RootKeys(p).data(), alone.limits, SilentObserver());
  EXPECT_EQ(threaded.counters.search_nodes, single.counters.search_nodes);
  EXPECT_EQ(threaded.all_nodes, single.counters.search_nodes);
  EXPECT_EQ(threaded.best_move, single.best_move);
}

TEST_F(SearchThreadsTest, SeveralThreadsFindALegalMoveAndSumTheirNodes) {
  // More threads than a small machine has processors: they only share them.
  for (const int threads : {2, 5}) {
    SCOPED_TRACE(threads);
    ASSERT_TRUE(SetSearchThreads(pool, threads));
    EXPECT_EQ(SearchThreads(pool), threads);
    for (const char* fen : {kMiddlegame, "8/5pk1/6p1/8/8/6P1/5PK1/4R3 b - - 0 40"}) {
      SCOPED_TRACE(fen);
      ClearHashTable();
      Position p;
      ASSERT_TRUE(ReadFen(fen, p));
      const SearchResult result = Run(p, FixedDepth(7, p.white_to_move));
      EXPECT_TRUE(IsLegal(p, result.best_move));
      // Every helper searched, and its whole count is in the sum.
      const SearchGroup& group = *record->group;
      ASSERT_EQ(group.helpers, threads - 1);
      int64_t sum = result.counters.search_nodes;
      for (int i = 0; i < group.helpers; ++i) {
        EXPECT_GT(group.helper_nodes[i].load(), 0);
        sum += group.helper_nodes[i].load();
      }
      EXPECT_EQ(result.all_nodes, sum);
      EXPECT_EQ(record->helper_number, 0);
    }
  }
}

// A pondering search has no clock and no depth that ends the helpers: they
// stop with the main thread, here at its node limit.
TEST_F(SearchThreadsTest, HelpersStopWithTheMainThread) {
  ASSERT_TRUE(SetSearchThreads(pool, 3));
  SearchLimits limits = FixedDepth(MAX_ITERATION_DEPTH, BLACK);
  limits.pondering = 1;
  limits.node_limit = 200000;
  limits.poll_interval = 1000;
  limits.poll_countdown = 1000;
  const SearchResult result = Run(InitialPosition(), limits);
  EXPECT_TRUE(result.stopped);
  EXPECT_GE(result.all_nodes, limits.node_limit);
  // The count changes between searches, down and up again.
  for (const int threads : {1, 4}) {
    ASSERT_TRUE(SetSearchThreads(pool, threads));
    EXPECT_EQ(SearchThreads(pool), threads);
    const Position start = InitialPosition();
    EXPECT_TRUE(IsLegal(start, Run(start, FixedDepth(5, BLACK)).best_move));
  }
}

}  // namespace
