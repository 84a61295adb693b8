// Counting legal moves without making most of them: the count must equal the
// length of the legal move list at every node of some tactical trees (pins,
// checks, en passant, castling, promotions) and in a few positions built to
// trap a shortcut.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/make_move.h"
#include "movegen/generate.h"

namespace {

int ListLength(const Position& p) {
  Move list[256];
  return int(GenerateLegalMoves(p, list) - list);
}

// Compares the two at p and below it, depth plies deep; returns the number
// of nodes compared.
int CompareTree(const Position& p, int depth) {
  EXPECT_EQ(CountLegalMoves(p), ListLength(p));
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

TEST(CountLegalMoves, EqualsTheLegalListThroughTacticalTrees) {
  struct Case {
    const char* fen;
    int depth;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2},
      {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    Position p;
    ASSERT_TRUE(ReadFen(c.fen, p));
    EXPECT_GT(CompareTree(p, c.depth), 100);
  }
}

// Each position holds one trap for a count that skips the make-and-test
// step: the expected figure is the length of the legal list, checked too.
TEST(CountLegalMoves, PositionsThatTrapAShortcut) {
  struct Case {
    const char* fen;
    int legal;
    const char* trap;
  } cases[] = {
      {"8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 4, "en passant would uncover the king on the rank"},
      {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", 9, "a pinned rook may only move along the pin"},
      {"4k3/8/8/8/b7/8/2N5/3K4 w - - 0 1", 4, "a knight pinned on a diagonal cannot move"},
      {"4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1", 4, "a pawn pinned on a diagonal cannot push"},
      {"4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", 2, "the king takes the queen or steps aside"},
      {"4k3/8/8/8/4r3/8/8/R3K2R w KQ - 0 1", 4, "in check: no castling, only moves that help"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 26, "both castlings allowed"},
      {"4k3/8/8/8/8/5n2/8/R3K2R w KQ - 0 1", 4, "a knight's check: no castling"},
      {"4k3/4r3/8/8/8/8/4P3/4K3 w - - 0 1", 6, "a pawn pinned on its file may push"},
      {"4k3/8/8/8/8/2b5/3P4/4K3 w - - 0 1", 5, "a pawn pinned on a diagonal takes the pinner"},
      {"7K/8/8/8/8/3k4/2p5/1B6 b - - 0 1", 11, "a pinned pawn promotes by taking the pinner"},
      {"4k3/8/8/b7/8/8/3Q4/4K3 w - - 0 1", 7, "a queen pinned on a diagonal keeps to it"},
      {"4k3/2b5/8/3pP3/8/6K1/8/8 w - d6 0 1", 9, "en passant along the pinning diagonal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trap);
    Position p;
    ASSERT_TRUE(ReadFen(c.fen, p)) << c.fen;
    EXPECT_EQ(ListLength(p), c.legal);
    EXPECT_EQ(CountLegalMoves(p), c.legal);
  }
}

}  // namespace
