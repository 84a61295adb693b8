// The transposition table's size: the largest power of two of entries that
// fits the MiB asked for, empty after a change, indexed by the key masked
// to that size; every size allocated as it is set; a request that
// cannot be met keeps the old table; the hash file only at the default size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>

#include "board/make_move.h"
#include "board/new_game.h"
#include "game/hash_file.h"
#include "movegen/generate.h"
#include "search/hash_table.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

class HashSize : public ::testing::Test {
 protected:
  void SetUp() override { start = InitialPosition(); }
  void TearDown() override {
    EXPECT_EQ(SetHashTableSize(64), 1);
    ClearHashTable();
  }
  // Whether the table holds an entry for the position.
  static bool Holds(const Position& p) {
    int score;
    Move move;
    return ProbeHash(p, 0, 0, &score, &move) != HASH_NONE;
  }
  static void Store(const Position& p) { StoreHash(p, 0, 3, 17, HASH_EXACT, 0); }
  Position start;
};

TEST_F(HashSize, EntriesAreTheLargestPowerOfTwoThatFits) {
  const struct {
    uint64_t megabytes;
    size_t entries;
  } cases[] = {
      {0, 1u << 16},         {1, 1u << 16},          {3, 1u << 17},   {4, 1u << 18},
      {64, HASH_TABLE_SIZE}, {100, HASH_TABLE_SIZE}, {128, 1u << 23}, {2, 1u << 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.megabytes);
    ASSERT_EQ(SetHashTableSize(c.megabytes), 1);
    EXPECT_EQ(HashTableEntries(), c.entries);
    // Stored and found at every size, in the table the size was allocated
    // as; the default size's is the one the hash file reads and writes.
    Store(start);
    EXPECT_TRUE(Holds(start));
    EXPECT_EQ(OpenSlot(HashTableData()[start.hash_key & (c.entries - 1)]).key, start.hash_key);
    EXPECT_EQ(hash_table != nullptr, c.entries == HASH_TABLE_SIZE);
  }
}

TEST_F(HashSize, TheIndexIsTheKeyMaskedToTheSize) {
  // Two positions whose keys agree in their low 16 bits but not in their
  // low 22: they share an entry of a 1 MiB table only.
  std::unordered_map<uint32_t, Position> by_low_bits;
  Position a, b;
  bool found = false;
  std::function<void(const Position&, int)> walk = [&](const Position& p, int plies) {
    if (found) return;
    const auto seen = by_low_bits.find(uint32_t(p.hash_key & 0xffff));
    if (seen != by_low_bits.end() && ((seen->second.hash_key ^ p.hash_key) & 0x3fffff) != 0) {
      a = seen->second;
      b = p;
      found = true;
      return;
    }
    by_low_bits[uint32_t(p.hash_key & 0xffff)] = p;
    if (plies == 0) return;
    Move moves[256];
    const Move* end = GenerateLegalMoves(p, moves);
    for (const Move* m = moves; m != end; ++m) {
      Position child = p;
      MakeMoveUnrecorded(child, *m);
      walk(child, plies - 1);
    }
  };
  walk(start, 3);
  ASSERT_TRUE(found) << "no such pair within three plies";
  for (uint64_t megabytes : {1, 64}) {
    SCOPED_TRACE(megabytes);
    ASSERT_EQ(SetHashTableSize(megabytes), 1);
    ClearHashTable();
    Store(a);
    Store(b);
    EXPECT_TRUE(Holds(b));
    EXPECT_EQ(Holds(a), megabytes == 64);  // replaced by b in the small table
  }
}

TEST_F(HashSize, ChangedSizeStartsEmptyAndTheSameSizeKeepsTheTable) {
  ASSERT_EQ(SetHashTableSize(2), 1);
  Store(start);
  ASSERT_EQ(SetHashTableSize(3), 1);  // 2 MiB again: nothing changes
  EXPECT_TRUE(Holds(start));
  for (uint64_t megabytes : {128, 64, 2}) {
    Store(start);
    ASSERT_EQ(SetHashTableSize(megabytes), 1);
    EXPECT_FALSE(Holds(start)) << megabytes;
  }
}

TEST_F(HashSize, ARequestThatCannotBeMetKeepsTheOldTable) {
  ASSERT_EQ(SetHashTableSize(2), 1);
  Store(start);
  for (uint64_t megabytes : {UINT64_MAX, uint64_t(SIZE_MAX)}) {
    EXPECT_EQ(SetHashTableSize(megabytes), 0) << megabytes;
    EXPECT_EQ(HashTableEntries(), size_t(1) << 17);
    EXPECT_TRUE(Holds(start));
  }
}

TEST_F(HashSize, HashFileOnlyAtTheDefaultSize) {
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.ok());
  const std::string saved(size_t(HASH_TABLE_SIZE) * 16, '\x11');
  ScratchDirectory::Write("hash", saved);
  ASSERT_EQ(SetHashTableSize(128), 1);
  Store(start);
  EXPECT_EQ(DumpHashFile("hash"), HashFileResult::NOT_DEFAULT_SIZE);
  EXPECT_EQ(LoadHashFile("hash", false), HashFileResult::NOT_DEFAULT_SIZE);
  EXPECT_EQ(LoadHashFile("hash", true), HashFileResult::NOT_DEFAULT_SIZE);
  EXPECT_TRUE(Holds(start));
  EXPECT_TRUE(ScratchDirectory::Read("hash") == saved);
  // At the default size again both work.
  ASSERT_EQ(SetHashTableSize(64), 1);
  EXPECT_EQ(LoadHashFile("hash", true), HashFileResult::DONE);
  EXPECT_EQ(OpenSlot(hash_table[5]).key, 0x1111111111111111ULL);
  EXPECT_EQ(DumpHashFile("hash"), HashFileResult::DONE);
  EXPECT_TRUE(ScratchDirectory::Read("hash") == saved);
}

}  // namespace
