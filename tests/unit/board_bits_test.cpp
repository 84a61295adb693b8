// Bit helpers: the 16-bit scan tables and the scans built on them.
#include <gtest/gtest.h>

#include <vector>

#include "board/bits.h"

namespace {

// Checks the scan tables at chosen values, then entry by entry, and moves on to the 64-bit
// functions. The fast scans must agree with the table method over a reproducible sample of sets,
// and that method also faces hand-written answers, so an error shared by both scans can still
// show.
TEST(BitScanTables, EdgeValues) {
  EXPECT_EQ(lowest_bit_table[0], 0);
  EXPECT_EQ(highest_bit_table[0], 0);
  EXPECT_EQ(lowest_bit_table[0x8000], 15);
  EXPECT_EQ(highest_bit_table[1], 0);
  EXPECT_EQ(highest_bit_table[0xFFFF], 15);
  EXPECT_EQ(lowest_bit_table[0xFFFF], 0);
  EXPECT_EQ(lowest_bit_table[0x0A00], 9);
  EXPECT_EQ(highest_bit_table[0x0A00], 11);
}

TEST(BitScanTables, EveryEntryNamesTheLowestAndHighestSetBit) {
  // Zero is left out because it has no set bit to name.
  for (int v = 1; v < 65536; ++v) {
    const int low = lowest_bit_table[v], high = highest_bit_table[v];
    ASSERT_TRUE((v >> low) & 1) << v;
    // Nothing may be set below low: for v = 0x0A00, low is 9 and the mask 0x1FF meets no bit.
    ASSERT_EQ(v & ((1 << low) - 1), 0) << v;
    ASSERT_TRUE((v >> high) & 1) << v;
    ASSERT_EQ(v >> high, 1) << v;
  }
}

// Pseudo-random sets of every density, plus every single bit and pairs of bits.
std::vector<Bitboard> SampleSets() {
  std::vector<Bitboard> sets;
  for (int i = 0; i < 64; ++i) {
    sets.push_back(Bitboard(1) << i);
    for (int j = i; j < 64; j += 7) sets.push_back(Bitboard(1) << i | Bitboard(1) << j);
  }
  // The seed must not be zero, since the xorshift below would then stay at zero.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 3000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    Bitboard set = x;
    // Each further AND roughly halves the density, giving about 32, 16, 8 or 4 set bits.
    for (int thin = i % 4; thin > 0; --thin) set &= (x = x * 6364136223846793005ull + 1442695040888963407ull);
    // Empty sets are dropped, as a scan has no bit to find.
    if (set) sets.push_back(set);
  }
  return sets;
}

TEST(BitScan, FastScansEqualTheTableMethod) {
  for (Bitboard set : SampleSets()) {
    ASSERT_EQ(FirstBit(set), FirstBitByTable(set)) << std::hex << set;
    ASSERT_EQ(LastBit(set), LastBitByTable(set)) << std::hex << set;
  }
}

TEST(BitScan, TableScansPickTheRightChunk) {
  struct Case {
    Bitboard set;
    int first, last;
  } cases[] = {
      {1, 0, 0},
      {Bitboard(1) << 63, 63, 63},
      {Bitboard(1) << 16 | Bitboard(1) << 47, 16, 47},
      {Bitboard(1) << 32 | Bitboard(1) << 48, 32, 48},
      {~Bitboard(0), 0, 63},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FirstBitByTable(c.set), c.first);
    EXPECT_EQ(LastBitByTable(c.set), c.last);
  }
}

TEST(BitScan, PopCountCountsSetBits) {
  EXPECT_EQ(PopCount(0), 0);
  EXPECT_EQ(PopCount(~Bitboard(0)), 64);
  for (Bitboard set : SampleSets()) {
    int count = 0;
    for (Bitboard s = set; s; s &= s - 1) ++count;
    ASSERT_EQ(PopCount(set), count);
  }
}

}  // namespace
