// Geometry tables: masks, leapers, the slider tables against a plain ray walk
// over many occupancies, directions and rays, the cleared hash tables and
// their warm-up.
#include <gtest/gtest.h>

#include "board/new_game.h"
#include "eval/evaluate.h"
#include "game/engine_search.h"
#include "game/engine_tables.h"
#include "movegen/tables.h"
#include "search/hash_table.h"

namespace {

int Sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }
Bitboard Set(std::initializer_list<const char*> squares) {
  Bitboard set = 0;
  for (const char* s : squares) set |= Bitboard(1) << Sq(s);
  return set;
}

TEST(Tables, SquaresRanksAndFiles) {
  for (int s = 0; s < 64; ++s) EXPECT_EQ(square_bit[s], Bitboard(1) << s);
  EXPECT_EQ(rank_mask[0], 0xFFull);
  EXPECT_EQ(rank_mask[7], 0xFFull << 56);
  EXPECT_EQ(file_mask[0], 0x0101010101010101ull);
  EXPECT_EQ(file_mask[7], 0x8080808080808080ull);
}

TEST(Tables, LeaperAttacks) {
  EXPECT_EQ(king_attacks[Sq("a1")], Set({"b1", "a2", "b2"}));
  EXPECT_EQ(king_attacks[Sq("e1")], Set({"d1", "f1", "d2", "e2", "f2"}));
  EXPECT_EQ(king_attacks[Sq("h8")], Set({"g8", "g7", "h7"}));
  EXPECT_EQ(knight_attacks[Sq("a1")], Set({"b3", "c2"}));
  EXPECT_EQ(knight_attacks[Sq("g7")], Set({"e8", "e6", "f5", "h5"}));
  EXPECT_EQ(knight_attacks[Sq("d4")], Set({"c2", "e2", "b3", "f3", "b5", "f5", "c6", "e6"}));
  EXPECT_EQ(white_pawn_attacks[Sq("a2")], Set({"b3"}));
  EXPECT_EQ(white_pawn_attacks[Sq("e4")], Set({"d5", "f5"}));
  EXPECT_EQ(white_pawn_attacks[Sq("h7")], Set({"g8"}));
  EXPECT_EQ(white_pawn_attacks[Sq("d8")], 0u);
  EXPECT_EQ(black_pawn_attacks[Sq("h7")], Set({"g6"}));
  EXPECT_EQ(black_pawn_attacks[Sq("e4")], Set({"d3", "f3"}));
  EXPECT_EQ(black_pawn_attacks[Sq("d1")], 0u);
}

TEST(Tables, SliderEntriesOfTheExamples) {
  EXPECT_EQ(rank_attacks[Sq("a1")][0], Set({"b1", "c1", "d1", "e1", "f1", "g1", "h1"}));
  EXPECT_EQ(rank_attacks[Sq("a1")][0b00001000], Set({"b1", "c1", "d1"}));
  EXPECT_EQ(file_attacks[Sq("e4")][(1 << 1) | (1 << 6)], Set({"e2", "e3", "e5", "e6", "e7"}));
  EXPECT_EQ(diag_a1_attacks[Sq("c1")][1 << 0], Set({"b2", "a3"}));
  EXPECT_EQ(diag_h1_attacks[Sq("a1")][0], Set({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}));
  // The square's own bit in the word does not matter.
  EXPECT_EQ(rank_attacks[Sq("d1")][0x08 | 0x40], rank_attacks[Sq("d1")][0x40]);
}

// Squares a slider reaches from s in one direction on the given occupancy.
Bitboard Ray(int s, int df, int dr, Bitboard occupied) {
  Bitboard set = 0;
  for (int f = s % 8 + df, r = s / 8 + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
    set |= Bitboard(1) << (r * 8 + f);
    if (occupied >> (r * 8 + f) & 1) break;
  }
  return set;
}

TEST(Tables, SliderLookupsEqualARayWalkOnManyOccupancies) {
  uint64_t x = 0x2545F4914F6CDD1Dull;
  for (int sample = 0; sample < 400; ++sample) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    Position p = {};
    p.occupied = sample % 2 ? x : x & (x >> 7) & (x >> 19);  // dense and sparse boards
    SetLineOccupancy(p);
    for (int s = 0; s < 64; ++s) {
      const Bitboard occ = p.occupied;
      ASSERT_EQ(RankAttacks(p, s), Ray(s, 1, 0, occ) | Ray(s, -1, 0, occ)) << s;
      ASSERT_EQ(FileAttacks(p, s), Ray(s, 0, 1, occ) | Ray(s, 0, -1, occ)) << s;
      ASSERT_EQ(DiagA1Attacks(p, s), Ray(s, -1, 1, occ) | Ray(s, 1, -1, occ)) << s;
      ASSERT_EQ(DiagH1Attacks(p, s), Ray(s, 1, 1, occ) | Ray(s, -1, -1, occ)) << s;
      ASSERT_EQ(QueenAttacks(p, s), BishopAttacks(p, s) | RookAttacks(p, s)) << s;
    }
  }
}

TEST(Tables, DiagonalEntriesOutsideTheLineStayEmpty) {
  // h1 lies on the file + rank = 7 diagonal (files a..h) but alone on its
  // file - rank = 7 diagonal: only the word bit of file h belongs to it.
  EXPECT_EQ(diag_h1_attacks[Sq("h1")][0x01], 0u);
  EXPECT_EQ(diag_h1_attacks[Sq("h1")][0x80], 0u);
  // c1's file + rank = 2 diagonal runs over files a..c.
  EXPECT_EQ(diag_a1_attacks[Sq("c1")][0x08], 0u);
  EXPECT_EQ(diag_a1_attacks[Sq("c1")][0x01], Set({"b2", "a3"}));
}

TEST(Tables, DirectionsAndRays) {
  EXPECT_EQ(direction_table[Sq("e4")][Sq("h7")], DIR_NE);
  EXPECT_EQ(direction_table[Sq("e4")][Sq("f6")], 0);
  EXPECT_EQ(direction_table[Sq("e4")][Sq("e4")], 0);
  EXPECT_EQ(direction_table[Sq("e4")][Sq("a8")], DIR_NW);
  EXPECT_EQ(direction_table[Sq("e4")][Sq("a4")], DIR_W);
  EXPECT_EQ(direction_table[Sq("e4")][Sq("b1")], DIR_SW);
  EXPECT_EQ(direction_table[Sq("e4")][Sq("h1")], DIR_SE);
  EXPECT_EQ(ray_beyond[DIR_S][Sq("e4")], Set({"e3", "e2", "e1"}));
  EXPECT_EQ(ray_beyond[DIR_E][Sq("h4")], 0u);
  // Every ray holds exactly the squares whose direction from s is its code.
  for (int s = 0; s < 64; ++s)
    for (int code = DIR_NW; code <= DIR_SE; ++code)
      for (int t = 0; t < 64; ++t)
        ASSERT_EQ((ray_beyond[code][s] >> t & 1) != 0, direction_table[s][t] == code) << s << " " << t;
}

TEST(Tables, InitTablesClearsTheHashTable) {
  hash_table[123] = SealEntry({0, 0, 42});
  hash_table[HASH_TABLE_SIZE - 1] = SealEntry({0, 7, 0});
  InitTables();
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(hash_table);
  bool zero = true;
  for (size_t i = 0; i < HASH_TABLE_SIZE * sizeof(HashSlot); ++i) zero &= bytes[i] == 0;
  EXPECT_TRUE(zero);
}

// The warm-up comes to its end in steps of a MiB and leaves every entry as
// it was.
TEST(Tables, WarmUpInStepsKeepsTheEntries) {
  const EngineSearches searches;
  PawnHashEntry* const pawn_table = searches.thread->pawn_table;
  hash_table[0] = SealEntry({0, 0, 11});
  hash_table[HASH_TABLE_SIZE - 1] = SealEntry({0, 12, 0});
  pawn_table[0].key = 13;
  pawn_table[PAWN_HASH_SIZE - 1].score = 14;
  const size_t steps = (HASH_TABLE_SIZE * sizeof(HashSlot) + PAWN_TABLE_BYTES) >> 20;
  size_t taken = 0;
  while (!WarmUpTablesFor(size_t(1) << 20, searches) && taken <= steps) ++taken;
  EXPECT_LE(taken, steps);
  EXPECT_TRUE(WarmUpTablesFor(0, searches));
  EXPECT_EQ(OpenSlot(hash_table[0]).key, 11u);
  EXPECT_EQ(OpenSlot(hash_table[HASH_TABLE_SIZE - 1]).score, 12);
  EXPECT_EQ(pawn_table[0].key, 13u);
  EXPECT_EQ(pawn_table[PAWN_HASH_SIZE - 1].score, 14);
  InitTables();
}

}  // namespace
