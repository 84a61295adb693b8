// The evaluation has two copies, one counting squares with the processor's
// population-count instruction and one with plain arithmetic; they must give
// the same score in every position.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/make_move.h"
#include "eval/evaluate.h"
#include "movegen/generate.h"

namespace {

// Compares both copies at p and below it; returns the nodes compared.
int CompareTree(const Position& p, int depth) {
  hardware_popcount = 0;
  const int portable = p.Evaluate(BLACK, -20000, 20000);
  hardware_popcount = 1;
  EXPECT_EQ(p.Evaluate(BLACK, -20000, 20000), portable);
  if (::testing::Test::HasFailure() || depth == 0) return 1;
  Move list[256];
  Move* end = GenerateLegalMoves(p, list);
  int nodes = 1;
  for (const Move* m = list; m != end; ++m) {
    Position child = p;
    MakeMoveUnrecorded(child, *m);
    nodes += CompareTree(child, depth - 1);
  }
  return nodes;
}

TEST(EvaluationCopies, AgreeThroughSomeTrees) {
  if (!__builtin_cpu_supports("popcnt")) GTEST_SKIP() << "no population-count instruction here";
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1",
      "r1k4r/p2nb1p1/2b4p/1p1n1p2/2PP4/3Q1NB1/1P3PPP/R5K1 b - c3 0 19",
      "8/7p/6p1/5p2/Q4P2/2pr2P1/7P/1K2k3 w - f6 0 43",
  };
  const int saved = hardware_popcount;
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    Position p;
    ASSERT_TRUE(ReadFen(fen, p));
    EXPECT_GT(CompareTree(p, 2), 20);
  }
  hardware_popcount = saved;
}

}  // namespace
