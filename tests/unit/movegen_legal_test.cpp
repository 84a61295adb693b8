// The strictly legal move list: generator order kept, moves that leave the
// king attacked dropped, empty exactly at mate and stalemate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

namespace {

// Squares count from a1 = 0 along the ranks: 12 gives file 12 % 8 = 4 and rank 12 / 8 = 1, hence
// "e2". A promotion code indexes the letters, so 5 appends q, while 0 appends nothing.
std::string Text(Move m) {
  std::string s;
  s += char('a' + MoveFrom(m) % 8);
  s += char('1' + MoveFrom(m) / 8);
  s += char('a' + MoveTo(m) % 8);
  s += char('1' + MoveTo(m) / 8);
  if (MovePromotion(m)) s += " pbnrqk"[MovePromotion(m)];
  return s;
}

std::vector<std::string> Legal(const Position& p) {
  Move list[256];
  Move* end = GenerateLegalMoves(p, list);
  std::vector<std::string> texts;
  for (const Move* m = list; m != end; ++m) texts.push_back(Text(*m));
  return texts;
}

Position FromFen(const char* fen) {
  Position p;
  EXPECT_TRUE(ReadFen(fen, p)) << fen;
  return p;
}

void Play(Position& p, const char* text) {
  Move list[256];
  Move* end = GenerateLegalMoves(p, list);
  for (const Move* m = list; m != end; ++m)
    if (Text(*m) == text) return MakeMoveUnrecorded(p, *m);
  FAIL() << "not legal: " << text;
}

TEST(GenerateLegalMoves, InitialPositionInQuietOrder) {
  const Position start = InitialPosition();
  Move quiets[256];
  Move* end = GenerateQuiets(start, quiets);
  std::vector<std::string> expected;
  for (const Move* m = quiets; m != end; ++m) expected.push_back(Text(*m));
  EXPECT_EQ(expected.size(), 20u);
  EXPECT_EQ(Legal(start), expected);
}

TEST(GenerateLegalMoves, MateAndStalemateLeaveItEmpty) {
  Position p = InitialPosition();
  for (const char* m : {"f2f3", "e7e5", "g2g4", "d8h4"}) Play(p, m);
  EXPECT_TRUE(Legal(p).empty());
  EXPECT_EQ(InCheck(p), 1);
  const Position stalemate = FromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_TRUE(Legal(stalemate).empty());
  EXPECT_EQ(InCheck(stalemate), 0);
}

TEST(GenerateLegalMoves, KeepsGeneratorOrderAndDropsUnsafeMoves) {
  struct Case {
    const char* fen;
    std::vector<std::string> expected;
  } cases[] = {
      // A pinned rook keeps its capture and its moves along the pin line.
      {"4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1",
       {"e2e7", "e2e3", "e2e4", "e2e5", "e2e6", "e1d1", "e1f1", "e1d2", "e1f2"}},
      // In check from an adjacent queen: only taking it.
      {"4k3/8/8/8/8/8/4q3/R3K2R w KQ - 0 1", {"e1e2"}},
      // In check along the file: king moves only, no castling.
      {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1d1", "e1f1", "e1d2", "e1f2"}},
      // Block or take: captures first, then the blocks, then the king.
      {"4k3/8/8/b7/8/1N6/8/4K3 w - - 0 1", {"b3a5", "b3d2", "e1d1", "e1f1", "e1e2", "e1f2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Legal(FromFen(c.fen)), c.expected) << c.fen;
}

// Taking e5xd6 clears both e5 and d5, opening the fifth rank from the rook on h5 to the king on
// a5, although neither pawn is pinned by itself. Pushing e5e6 leaves d5 as a blocker. Without the
// rook the capture must come back.
TEST(GenerateLegalMoves, EnPassantThatBaresTheKingOnTheRank) {
  const std::vector<std::string> pinned = Legal(FromFen("8/8/8/K2pP2r/8/8/8/7k w - d6 0 1"));
  EXPECT_EQ(std::count(pinned.begin(), pinned.end(), "e5d6"), 0);
  EXPECT_EQ(std::count(pinned.begin(), pinned.end(), "e5e6"), 1);
  const std::vector<std::string> free = Legal(FromFen("8/8/8/K2pP3/8/8/8/7k w - d6 0 1"));
  EXPECT_EQ(std::count(free.begin(), free.end(), "e5d6"), 1);
}

// The search threads list their root moves at once: the list changes
// nothing of the position (and is handed no key history to write). A check
// position takes the other path, every move made.
TEST(GenerateLegalMoves, LeavesThePositionAlone) {
  for (const char* fen : {"", "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1"}) {
    SCOPED_TRACE(fen);
    Position p = InitialPosition();
    if (*fen) p = FromFen(fen);
    else Play(p, "g1f3");
    const Position before = p;
    Legal(p);
    EXPECT_EQ(CountLegalMoves(p), int(Legal(p).size()));
    EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0);
  }
}

}  // namespace
