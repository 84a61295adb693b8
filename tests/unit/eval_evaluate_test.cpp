// Static evaluation: the initial position, the bare-minor rule, the lazy
// exit, and hand-counted positions that exercise each positional term.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "eval/evaluate.h"
#include "movegen/generate.h"

namespace {

class EvaluateTest : public ::testing::Test {
 protected:
  static Position Fen(const char* fen) {
    Position p;
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    return p;
  }

  // Plays a line of moves in coordinate form from the initial position; each
  // must be in the legal move list.
  static Position Play(const char* line) {
    Position p = InitialPosition();
    char text[8];
    for (const char* s = line; *s;) {
      while (*s == ' ') ++s;
      int n = 0;
      while (*s && *s != ' ' && n < 7) text[n++] = *s++;
      text[n] = 0;
      if (!n) break;
      const int from = (text[1] - '1') * 8 + (text[0] - 'a');
      const int to = (text[3] - '1') * 8 + (text[2] - 'a');
      Move list[256];
      Move* end = GenerateLegalMoves(p, list);
      Move found = 0;
      for (Move* m = list; m < end; ++m)
        if (MoveFrom(*m) == from && MoveTo(*m) == to) found = *m;
      EXPECT_NE(found, 0u) << text << " in " << line;
      if (!found) break;
      MakeMoveUnrecorded(p, found);
    }
    return p;
  }

  // Evaluation seen from White's side with the full window, the engine
  // playing engine_side.
  static int WhiteView(const Position& p, int engine_side = BLACK) {
    const int score = p.Evaluate(engine_side, -INFINITE_SCORE, INFINITE_SCORE);
    return p.white_to_move ? score : -score;
  }
};

TEST_F(EvaluateTest, InitialPositionIsZeroForEitherSide) {
  Position p = InitialPosition();
  EXPECT_EQ(p.Evaluate(BLACK, -INFINITE_SCORE, INFINITE_SCORE), 0);
  p.white_to_move = 0;
  EXPECT_EQ(p.Evaluate(BLACK, -INFINITE_SCORE, INFINITE_SCORE), 0);
  EXPECT_EQ(Fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1")
                .Evaluate(BLACK, -INFINITE_SCORE, INFINITE_SCORE),
            0);
}

TEST_F(EvaluateTest, BareMinorEndingsCountAgainstTheEngine) {
  struct Case {
    const char* fen;
    int engine;
  };
  const Case cases[] = {
      {"4k3/8/8/3b4/8/8/8/4K1N1 w - - 0 1", WHITE},  // knight against bishop
      {"4k3/8/8/3b4/8/8/8/4K1N1 w - - 0 1", BLACK},
      {"4k3/8/8/3b4/8/8/8/4K1N1 b - - 0 1", WHITE},
      {"4k3/8/8/3b4/8/8/8/4K1N1 b - - 0 1", BLACK},
      {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", BLACK},  // bishop against nothing
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", BLACK},    // bare kings
  };
  const int windows[][2] = {{-INFINITE_SCORE, INFINITE_SCORE}, {500, 600}, {-600, -500}, {-1, 1}};
  for (const Case& c : cases) {
    const Position p = Fen(c.fen);
    const int expected = p.white_to_move == c.engine ? -30 : 30;
    for (const auto& w : windows)
      EXPECT_EQ(p.Evaluate(c.engine, w[0], w[1]), expected) << c.fen << " engine " << c.engine;
  }
}

TEST_F(EvaluateTest, FullEvaluationOutsideTheBareMinorRule) {
  struct Case {
    const char* fen;
    int score;  // White's point of view, counted by hand
  };
  const Case cases[] = {
      // Rook: 500 material, 11 mobility (a-file and up to the king).
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 511},
      // Two bishops: 600, 14 mobility, 14 development (b1, g1 touched),
      // -15 queen before minors; Black's four touched minor squares -28.
      {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 585},
      // A lone pawn disables the rule: 100 plus e2 passed (+6) isolated (-2).
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 104},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WhiteView(Fen(c.fen), BLACK), c.score) << c.fen;
    EXPECT_EQ(WhiteView(Fen(c.fen), WHITE), c.score) << c.fen;
  }
}

TEST_F(EvaluateTest, LazyExitOnlyStrictlyMoreThanAHundredOutsideTheWindow) {
  // Balance +500 for White; the full evaluation is 511.
  struct Case {
    const char* side;
    int alpha, beta, expected;
  };
  const Case cases[] = {
      {"w", -50, 50, 50},   {"b", -50, 50, -50},     {"w", 350, 450, 511},    {"w", 300, 400, 511},
      {"w", 299, 399, 399}, {"b", -400, -300, -511}, {"b", -399, -300, -399}, {"w", 600, 700, 511},
      {"w", 601, 700, 601}, {"b", -700, -601, -601}, {"b", -700, -600, -511},
  };
  for (const Case& c : cases) {
    char fen[64];
    std::snprintf(fen, sizeof fen, "4k3/8/8/8/8/8/8/R3K3 %s - - 0 1", c.side);
    const Position p = Fen(fen);
    EXPECT_EQ(p.Evaluate(BLACK, c.alpha, c.beta), c.expected)
        << c.side << " window " << c.alpha << ".." << c.beta;
  }
}

// The search's evaluation: the lazy exit first, then the full score with
// the pawn structure cached in the search's table.
TEST_F(EvaluateTest, LazyExitLeavesThePawnTableAlone) {
  static PawnHashEntry table[PAWN_HASH_SIZE];
  ClearPawnTable(table);
  const Position p = Fen("4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1");
  const PawnHashEntry& entry = table[p.pawn_hash_key & (PAWN_HASH_SIZE - 1)];
  int score = 0;
  EXPECT_EQ(EvaluateWithoutTerms(p, BLACK, -50, 50, &score), 1);
  EXPECT_EQ(score, 50);
  EXPECT_EQ(entry.key, 0u);
  EXPECT_EQ(EvaluateWithoutTerms(p, BLACK, -INFINITE_SCORE, INFINITE_SCORE, &score), 0);
  EXPECT_EQ(FullEvaluate(p, table), p.Evaluate(BLACK, -INFINITE_SCORE, INFINITE_SCORE));
  EXPECT_EQ(entry.key, p.pawn_hash_key);
}

TEST_F(EvaluateTest, PositionalTerms) {
  struct Case {
    const char* fen;
    int score;  // White's point of view, counted by hand
  };
  const Case cases[] = {
      // King shelter: Kg1 behind f2, g2, h2 earns 24 + 10; the pawns are
      // passed (+18).
      {"4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", 352},
      {"6k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", -352},
      // Kings on e1 and d1 earn neither shelter nor placement.
      {"4k3/8/8/8/8/8/3PPP2/4K3 w - - 0 1", 318},
      {"4k3/8/8/8/8/8/2PPP3/3K4 w - - 0 1", 318},
      // Rooks on a1 and h1 see each other: +16; each has 7 along the rank
      // and a2/h2 up the file.
      {"4k3/p6p/8/8/8/4K3/P6P/R6R w - - 0 1", 1032},
      // A knight between them: no rook lines, mobility 4 + 5.
      {"4k3/p6p/8/8/8/4K3/P6P/R2N3R w - - 0 1", 1309},
      // Rook sees its queen (+8); the queen reaches d4 and d5 (+8).
      {"4k3/p6p/8/8/8/4K3/P6P/R2Q4 w - - 0 1", 1420},
      // Centre pawn +5, centre knight +7, d4 passed and isolated +16.
      {"4k3/8/8/8/3PN3/8/8/4K3 w - - 0 1", 428},
      // Back-rank rook cover counts only when the opponent has a bishop.
      {"4k3/8/8/8/8/8/1P6/R3K3 w - - 0 1", 615},
      {"4k3/8/8/8/8/7b/1P6/R3K3 w - - 0 1", 312},
      // Castling rights are worth 15 each.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1", -15},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQk - 0 1", 15},
  };
  for (const Case& c : cases) EXPECT_EQ(WhiteView(Fen(c.fen)), c.score) << c.fen;
}

TEST_F(EvaluateTest, QueenAndDevelopmentTermsAfterOpeningMoves) {
  struct Case {
    const char* line;
    int score;  // White's point of view, counted by hand
  };
  const Case cases[] = {
      {"e2e4 e7e5", 0},
      // Early queen and queen before minors -30; the queen sees e5 +4.
      {"e2e4 e7e5 d1h5", -26},
      // g1 developed +7; the h1 rook reaches g1 +1.
      {"e2e4 e7e5 g1f3", 8},
      // Black's early queen +30 for White; it sees e4 -4.
      {"e2e4 e7e5 g1f3 d8h4", 34},
      // One minor developed each; White's queen before the others -15.
      {"e2e4 e7e5 g1f3 g8f6 d1e2", -15},
  };
  for (const Case& c : cases) EXPECT_EQ(WhiteView(Play(c.line)), c.score) << c.line;
}

}  // namespace
