// The check tests after a move, by what the move changed, against the plain
// tests over every pseudo-legal move of small trees: pins, discovered and
// double checks, en passant, castling and promotions.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/position_copy.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

namespace {

// Walks the legal tree to depth; returns the number of moves compared.
long CompareBelow(const Position& p, int depth) {
  Move list[1000];
  Move* end = GenerateCaptures(p, list);
  end = GenerateQuiets(p, end);
  const int in_check = InCheck(p);
  long compared = 0;
  for (const Move* m = list; m != end; ++m) {
    Position child;
    CopyPosition(child, p);
    MakeMoveUnrecorded(child, *m);
    const int left_in_check = MoverInCheck(child);
    EXPECT_EQ(MoverInCheckAfter(p, child, *m, in_check), left_in_check) << "move word " << *m;
    ++compared;
    if (left_in_check) continue;
    EXPECT_EQ(InCheckAfter(p, child, *m), InCheck(child)) << "move word " << *m;
    if (depth > 1) compared += CompareBelow(child, depth - 1);
  }
  return compared;
}

TEST(CheckAfterMove, AgreesWithThePlainTestsOnEveryMove) {
  const struct {
    const char* fen;
    int depth;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
      {"8/8/8/2k5/3Pp3/8/8/4K2Q b - d3 0 1", 4},  // en passant along the king's rank and diagonal
      {"4k3/8/8/K1pP3r/8/8/8/8 w - c6 0 1", 4},   // en passant that would expose the king
      {"4k3/1P6/8/8/8/8/6p1/4K2R w K - 0 1", 4},  // promotions giving check, castling into check
  };
  for (const auto& c : cases) {
    Position p;
    ASSERT_TRUE(ReadFen(c.fen, p)) << c.fen;
    SCOPED_TRACE(c.fen);
    EXPECT_GT(CompareBelow(p, c.depth), 100);
  }
}

}  // namespace
