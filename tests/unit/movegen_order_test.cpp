// The capture and quiet generators' output orders, which callers rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "movegen/generate.h"

namespace {

std::string Text(Move m) {
  std::string s;
  s += char('a' + MoveFrom(m) % 8);
  s += char('1' + MoveFrom(m) / 8);
  s += char('a' + MoveTo(m) % 8);
  s += char('1' + MoveTo(m) / 8);
  if (MovePromotion(m)) s += " pbnrqk"[MovePromotion(m)];
  return s;
}

using Generator = Move* (*)(const Position&, Move*);

std::vector<Move> Words(Generator generate, const Position& p) {
  Move list[1000];
  return std::vector<Move>(list, generate(p, list));
}

std::vector<std::string> Texts(Generator generate, const Position& p) {
  std::vector<std::string> texts;
  for (Move m : Words(generate, p)) texts.push_back(Text(m));
  return texts;
}

Position FromFen(const char* fen) {
  Position p;
  EXPECT_TRUE(ReadFen(fen, p)) << fen;
  return p;
}

using Texts_ = std::vector<std::string>;

TEST(GenerateCaptures, NothingToTakeAtTheStart) {
  EXPECT_TRUE(Words(GenerateCaptures, InitialPosition()).empty());
}

TEST(GenerateCaptures, StepOrderThenSquareOrder) {
  struct Case {
    const char* fen;
    Texts_ expected;
  } cases[] = {
      // Promotions, pawn captures towards the a-file then the h-file, knights
      // (b1xd2 before b1xa3: targets ascend), bishops, rooks, queens, king.
      {"r1n1k3/1P6/3p1p2/3pP3/2P5/b3Bp2/3n4/RN2K1NQ w - - 0 1",
       {"b7a8q", "b7c8q", "b7b8q", "e5d6", "c4d5", "e5f6", "b1d2", "b1a3", "g1f3", "e3d2", "a1a3", "h1f3",
        "e1d2"}},
      // The same position mirrored with Black to move: within a step the
      // to-squares still ascend, so e4xf3 comes before c5xd4.
      {"rn2k1nq/3N4/B3bP2/2p5/3Pp3/3P1P2/1p6/R1N1K3 b - - 0 1",
       {"b2a1q", "b2c1q", "b2b1q", "e4d3", "e4f3", "c5d4", "b8a6", "b8d7", "g8f6", "e6d7", "a8a6", "h8f6",
        "e8d7"}},
      // En passant is written in the step towards the a-file, before c4xd5.
      {"rnbqkbnr/1pp1pppp/p7/3pP3/2P5/8/PP1P1PPP/RNBQKBNR w KQkq d6 0 3", {"e5d6", "c4d5"}},
      // No capture towards the a-file from the a-file, none straight ahead.
      {"4k3/pp6/P7/8/8/8/8/4K3 w - - 0 1", {"a6b7"}},
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", {"e1d2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(GenerateCaptures, FromFen(c.fen)), c.expected) << c.fen;
}

TEST(GenerateCaptures, CapturedAndPromotionFields) {
  const std::vector<Move> promotions = Words(GenerateCaptures, FromFen("r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
  ASSERT_EQ(promotions.size(), 3u);
  EXPECT_EQ(MoveCaptured(promotions[0]), ROOK);
  EXPECT_EQ(MoveCaptured(promotions[1]), KNIGHT);
  EXPECT_EQ(MoveCaptured(promotions[2]), 0);
  for (Move m : promotions) EXPECT_EQ(MovePromotion(m), QUEEN);

  const std::vector<Move> en_passant =
      Words(GenerateCaptures, FromFen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"));
  ASSERT_EQ(en_passant.size(), 1u);
  EXPECT_EQ(en_passant[0], MoveWord(36, 43, PAWN, PAWN, 0));
}

TEST(GenerateQuiets, TwentyOpeningMovesInOrder) {
  const Position start = InitialPosition();
  const Texts_ white = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3",
                        "g2g3", "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"};
  EXPECT_EQ(Texts(GenerateQuiets, start), white);
  Position p = start;
  MakeMoveUnrecorded(p, 5900);
  const Texts_ black = {"b8a6", "b8c6", "g8f6", "g8h6", "a7a6", "b7b6", "c7c6", "d7d6", "e7e6", "f7f6",
                        "g7g6", "h7h6", "a7a5", "b7b5", "c7c5", "d7d5", "e7e5", "f7f5", "g7g5", "h7h5"};
  EXPECT_EQ(Texts(GenerateQuiets, p), black);
}

TEST(GenerateQuiets, StepOrder) {
  struct Case {
    const char* fen;
    Texts_ expected;
  } cases[] = {
      // Pieces, under-promotions (capturing, then pushing), pushes, king.
      {"r3k3/1P6/8/8/8/8/P7/4K1N1 w - - 0 1",
       {"g1e2", "g1f3", "g1h3", "b7a8r", "b7a8n", "b7a8b", "b7b8r", "b7b8n", "b7b8b", "a2a3", "a2a4", "e1d1",
        "e1f1", "e1d2", "e1e2", "e1f2"}},
      // Castling after every pawn move and before the king's own moves.
      {"4k3/8/8/8/8/8/P6P/R3K2R w KQ - 0 1",
       {"a1b1", "a1c1", "a1d1", "h1f1", "h1g1", "a2a3", "h2h3", "a2a4", "h2h4", "e1g1", "e1c1", "e1d1",
        "e1f1", "e1d2", "e1e2", "e1f2"}},
      {"r3k2r/p6p/8/8/8/8/8/4K3 b kq - 0 1",
       {"a8b8", "a8c8", "a8d8", "h8f8", "h8g8", "a7a6", "h7h6", "a7a5", "h7h5", "e8g8", "e8c8", "e8d7",
        "e8e7", "e8f7", "e8d8", "e8f8"}},
      // Black under-promotions: towards the a-file, the h-file, then the push.
      {"4k3/8/8/8/8/8/1p6/R1N1K3 b - - 0 1",
       {"b2a1r", "b2a1n", "b2a1b", "b2c1r", "b2c1n", "b2c1b", "b2b1r", "b2b1n", "b2b1b", "e8d7", "e8e7",
        "e8f7", "e8d8", "e8f8"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(GenerateQuiets, FromFen(c.fen)), c.expected) << c.fen;
}

TEST(GenerateQuiets, CastlingNeedsRightEmptySquaresAndSafeKingSquares) {
  struct Case {
    const char* fen;
    bool short_castle, long_castle;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
      {"4k3/8/b7/8/8/8/8/R3K2R w KQ - 0 1", false, true},    // f1 attacked
      {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},    // only b1 attacked
      {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},   // c1 attacked
      {"4k3/8/8/8/8/4n3/8/R3K2R w KQ - 0 1", false, false},  // d1 and f1 attacked
      {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, false},  // in check
      {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", false, false},  // b1 and g1 occupied
      {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", false, true},      // right lost
  };
  for (const Case& c : cases) {
    const std::vector<Move> moves = Words(GenerateQuiets, FromFen(c.fen));
    const bool has_short = std::find(moves.begin(), moves.end(), WHITE_OO_MOVE) != moves.end();
    const bool has_long = std::find(moves.begin(), moves.end(), WHITE_OOO_MOVE) != moves.end();
    EXPECT_EQ(has_short, c.short_castle) << c.fen;
    EXPECT_EQ(has_long, c.long_castle) << c.fen;
  }
}

TEST(Generators, TogetherListEveryPseudoLegalMoveOnce) {
  const Position p = FromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  std::vector<Move> all = Words(GenerateCaptures, p);
  const std::vector<Move> quiets = Words(GenerateQuiets, p);
  all.insert(all.end(), quiets.begin(), quiets.end());
  std::vector<Move> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(all.size(), 48u);  // here every pseudo-legal move is legal
}

}  // namespace
