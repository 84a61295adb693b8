// Pawn-structure score: the counted patterns, and the pawn hash table that
// serves every position with the same pawns from one entry.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "eval/evaluate.h"

namespace {

class PawnStructureTest : public ::testing::Test {
 protected:
  static Position Fen(const char* fen) {
    Position p;
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    return p;
  }
  static PawnHashEntry& EntryOf(const Position& p) { return table[p.pawn_hash_key & (PAWN_HASH_SIZE - 1)]; }
  // The table the tests cache in, as a search's.
  static PawnHashEntry table[PAWN_HASH_SIZE];
};

PawnHashEntry PawnStructureTest::table[PAWN_HASH_SIZE];

TEST_F(PawnStructureTest, Patterns) {
  struct Case {
    const char* fen;
    int score;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
      // Passed on the seventh, isolated: 36 + 10 - 2.
      {"k7/4P3/8/8/8/8/8/K7 w - - 0 1", 44},
      {"4k3/8/8/8/8/8/4p3/K7 w - - 0 1", -44},
      // Doubled on c2/c3, isolated: c2 -3 -2, c3 passed +12 -2.
      {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", 5},
      {"4k3/2p5/2p5/8/8/8/8/4K3 w - - 0 1", -5},
      // The same with a black pawn on d7 stopping c3: c3 +2 -2; d7 -1 +2.
      {"4k3/3p4/8/8/8/2P5/2P5/4K3 w - - 0 1", -4},
      // Chain c3-d4-e5: +4, and 12 + 18 + 24 for three passed pawns.
      {"4k3/8/8/4P3/3P4/2P5/8/4K3 w - - 0 1", 58},
      {"4k3/8/2p5/3p4/4p3/8/8/4K3 w - - 0 1", -58},
      // Square numbers 9 or 7 apart across the board edge are no chain.
      {"4k3/8/8/8/P7/8/7P/4K3 w - - 0 1", 20},
      {"4k3/8/8/8/8/8/P6P/4K3 w - - 0 1", 8},
      // d4 against d5 or e6 is not passed.
      {"4k3/8/8/3p4/3P4/8/8/4K3 w - - 0 1", 0},
      {"4k3/8/4p3/8/3P4/8/8/4K3 w - - 0 1", 1},
      // d4 with c3 is neither isolated nor unsupported: chain +2, 12 + 18.
      {"4k3/8/8/8/3P4/2P5/8/4K3 w - - 0 1", 32},
  };
  for (const Case& c : cases) {
    ClearPawnTable(table);
    EXPECT_EQ(PawnStructureScore(Fen(c.fen), table), c.score) << c.fen;
    EXPECT_EQ(PawnStructureOf(Fen(c.fen)), c.score) << c.fen;  // without a table
  }
}

TEST_F(PawnStructureTest, SamePawnsShareOneEntry) {
  ClearPawnTable(table);
  const Position first = Fen("r3k2r/pp3ppp/2n5/3p4/3P4/2N5/PP3PPP/R3K2R w KQkq - 0 1");
  const Position second = Fen("4k3/pp3ppp/8/3p4/3P4/8/PP3PPP/1Q2K3 b - - 0 1");
  ASSERT_EQ(first.pawn_hash_key, second.pawn_hash_key);

  const int score = PawnStructureScore(first, table);
  PawnHashEntry& entry = EntryOf(first);
  EXPECT_EQ(entry.key, first.pawn_hash_key);
  EXPECT_EQ(entry.score, score);
  EXPECT_EQ(PawnStructureScore(second, table), score);

  // The second answer comes from the entry: a marked entry is returned as is.
  entry.score = 12345;
  EXPECT_EQ(PawnStructureScore(second, table), 12345);
  ClearPawnTable(table);
  EXPECT_EQ(PawnStructureScore(second, table), score);
}

TEST_F(PawnStructureTest, OnlyAFullKeyMatchHits) {
  ClearPawnTable(table);
  const Position p = Fen("4k3/pp3ppp/8/3p4/3P4/8/PP3PPP/4K3 w - - 0 1");
  const int score = PawnStructureScore(p, table);
  PawnHashEntry& entry = EntryOf(p);
  entry.score = 12345;

  // Same index, different key: computed afresh and the entry overwritten.
  Position other = p;
  other.pawn_hash_key ^= uint64_t(1) << 40;
  EXPECT_EQ(PawnStructureScore(other, table), score);
  EXPECT_EQ(entry.key, other.pawn_hash_key);
  EXPECT_EQ(PawnStructureScore(p, table), score);
  EXPECT_EQ(entry.key, p.pawn_hash_key);
}

}  // namespace
