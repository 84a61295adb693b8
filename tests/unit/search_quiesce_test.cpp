// Quiescence search: stand pat, the ply cap, the margin and exchange filter.
// The node under test sits at ply 18 so that its children stand pat at the
// cap: the number of children searched is then quiesce_nodes - 1.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "movegen/tables.h"
#include "search/quiesce.h"
#include "search_record.h"

namespace {

constexpr int kPly = 18;

// White to move, material 400 against 900, and Black's three far-advanced
// passed pawns outweigh everything else, so the full evaluation lies more
// than 100 below the material balance. White's captures: exd5 (pawn takes
// knight, +200), Nxb2 (undefended pawn, exchange +100), Nxe3 (knight takes
// bishop, even) and Nxf2 (pawn held by the bishop, exchange -200).
const char* const kMarginFen = "k7/8/8/3n4/4P3/4b3/1p1p1p2/3N3K w - - 0 1";

// White to move: a7a8=Q on a free square (exchange 800), Qxg4 (undefended
// rook, 500) and Qxd5 (rook held by the e6 pawn, -400).
const char* const kExchangeFen = "5k2/P7/4p3/3r4/6r1/8/8/3Q3K w - - 0 1";

class QuiesceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  // Begins a search of fen in the test's record, the engine on the side to
  // move, and puts the position at ply.
  void Load(const char* fen, int ply = kPly) {
    Position p;
    ASSERT_TRUE(ReadFen(fen, p)) << fen;
    t.Begin(p, p.white_to_move);
    t.Place(ply, p);
  }
  int Quiesce(int ply, int alpha, int beta) { return ::Quiesce(*t, ply, alpha, beta); }
  static int Material(const Position& p) {
    const int m = p.white_material - p.black_material;
    return p.white_to_move ? m : -m;
  }
  int Children(int alpha, int beta, int* value = nullptr) {
    t->counters = SearchCounters();
    const int v = Quiesce(kPly, alpha, beta);
    if (value) *value = v;
    return int(t->counters.quiesce_nodes - 1);
  }

  SearchRecord t;
  const Position* const positions = t->positions;
  const int64_t& search_nodes = t->counters.search_nodes;
  const int64_t& quiesce_nodes = t->counters.quiesce_nodes;
};

TEST_F(QuiesceTest, MarginDecidesWhichCapturesAreTried) {
  Load(kMarginFen);
  const Position& p = positions[kPly];
  const int m = Material(p);
  const int stand = p.Evaluate(t->engine_side, -20000, 20000);
  // The largest alpha the lazy exit leaves alone gives a margin between a
  // pawn's value and a knight's.
  const int alpha = m + 100;
  const int margin = alpha - stand - 100;
  ASSERT_GT(margin, 100);
  ASSERT_LE(margin, 300);
  ASSERT_EQ(p.Evaluate(t->engine_side, m + 200, 20000), m + 200);  // the lazy exit

  struct Case {
    const char* what;
    int alpha;
    int children;
  } cases[] = {
      {"stand pat below alpha: only captures of a knight or more", alpha, 1},
      {"stand pat above alpha: only winning captures", stand - 50, 2},
      {"lazy exit returns alpha: even exchanges too, losing ones never", m + 200, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Children(c.alpha, 20000), c.children);
    EXPECT_EQ(search_nodes, quiesce_nodes);
  }
}

TEST_F(QuiesceTest, LosingExchangesNeverAndPromotionsByExchange) {
  Load(kExchangeFen);
  const Position& p = positions[kPly];
  const int m = Material(p);
  const int stand = p.Evaluate(t->engine_side, -20000, 20000);
  EXPECT_EQ(Children(stand - 50, 20000), 2);  // a8=Q and Qxg4, never Qxd5
  EXPECT_EQ(Children(m + 200, 20000), 2);     // even with a negative margin
}

TEST_F(QuiesceTest, StandPatAtOrAboveBetaReturnsAtOnce) {
  Load(kExchangeFen);
  const int stand = positions[kPly].Evaluate(t->engine_side, -20000, 20000);
  int value = 0;
  EXPECT_EQ(Children(stand - 10, stand, &value), 0);
  EXPECT_EQ(value, stand);
  // Fail-soft: the stand-pat value itself, above beta.
  EXPECT_EQ(Children(stand - 30, stand - 20, &value), 0);
  EXPECT_EQ(value, stand);
}

TEST_F(QuiesceTest, NothingIsGeneratedAtTheLastPly) {
  Load(kExchangeFen, 19);
  const int stand = positions[19].Evaluate(t->engine_side, -20000, 20000);
  struct Case {
    int alpha, beta, expected;
  } cases[] = {
      {stand - 50, stand + 50, stand},
      {stand + 10, stand + 50, stand + 10},
      {stand - 50, stand - 10, stand},
  };
  for (const Case& c : cases) {
    t->counters.quiesce_nodes = 0;
    EXPECT_EQ(Quiesce(19, c.alpha, c.beta), c.expected);
    EXPECT_EQ(quiesce_nodes, 1);
    EXPECT_EQ(t->pv[19][0], 0u);
  }
}

TEST_F(QuiesceTest, BestCaptureBecomesTheLine) {
  Load(kExchangeFen, 10);
  const int stand = positions[10].Evaluate(t->engine_side, -20000, 20000);
  const int v = Quiesce(10, stand - 50, 20000);
  EXPECT_GT(v, stand);
  EXPECT_NE(t->pv[10][0], 0u);
  EXPECT_TRUE(MovePromotion(t->pv[10][0]) != 0 || MoveCaptured(t->pv[10][0]) != 0);
}

TEST_F(QuiesceTest, CheckIsNotMateHere) {
  // White is in check from the rook on a1 and has no capture.
  Load("k7/8/8/8/8/8/6P1/r6K w - - 0 1", 5);
  const int v = Quiesce(5, -20000, 20000);
  EXPECT_EQ(v, positions[5].Evaluate(t->engine_side, -20000, 20000));
  EXPECT_GT(v, -9000);
}

}  // namespace
