// Transposition table: probe results of every kind, mate-score adjustment,
// the repetition key, damaged entries, and the portable hash file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/keys.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/hash_file.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "search/hash_table.h"

namespace {

namespace fs = std::filesystem;

// Checks the transposition table from both sides: tests store and probe through the search's own
// calls, and look at or overwrite the raw slot beneath them. The table is global, so the fixture
// empties it before each test and sets up the initial position with the move e2e4. HashFileTest
// builds on this fixture, adds a directory of its own, and compares digests of the whole table to
// show what a dump or a load changed.
class HashTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  void SetUp() override {
    ClearHashTable();
    position = InitialPosition();
    e2e4 = ParseMove(position, "e2e4");
  }
  Position position;
  Move e2e4 = 0;
};

// The mask picks a slot by the low bits of the key, which works because the table size is a power
// of two. The reference lets a test put a damaged slot in place.
HashSlot& SlotFor(uint64_t key) { return hash_table[key & (HASH_TABLE_SIZE - 1)]; }
// Gives whatever entry lies in the slot, even one of another key, so callers compare the key
// themselves.
HashEntry EntryFor(uint64_t key) { return OpenSlot(SlotFor(key)); }

// An exact mate score is held relative to its own node and turned back at the probing ply: 9993
// stored at ply 3 is held as 9993 + 3 = 9996, and read at ply 5 as 9996 - 5 = 9991. Scores against
// the mover shift the other way, and bounds stay as they are.
TEST_F(HashTableTest, ProbeKindsScoresAndMoves) {
  struct Case {
    const char* what;
    int store_ply, store_end, score, bound;
    int32_t held;  // score as it sits in the entry
    // Depth is end minus ply. An entry stored with 6 - 2 = 4 serves a probe of 5 - 1 = 4 but not
    // one of 6 - 1 = 5. Too shallow, an exact or upper entry gives HASH_SHALLOW and a lower one
    // HASH_NONE. An exact mate of depth 2 still answers a probe of depth 10.
    int probe_ply, probe_end;
    int kind, probed;
  } cases[] = {
      {"exact mate for the mover at any depth", 3, 5, 9993, HASH_EXACT, 9996, 5, 15, HASH_EXACT, 9991},
      {"exact mate against the mover", 3, 5, -9993, HASH_EXACT, -9996, 5, 15, HASH_EXACT, -9991},
      {"bounds are not adjusted", 3, 5, 9500, HASH_LOWER, 9500, 7, 8, HASH_LOWER, 9500},
      {"exact, deep enough", 2, 6, 50, HASH_EXACT, 50, 1, 5, HASH_EXACT, 50},
      {"exact, too shallow", 2, 6, 50, HASH_EXACT, 50, 1, 6, HASH_SHALLOW, 50},
      {"upper, deep enough", 2, 6, -20, HASH_UPPER, -20, 3, 7, HASH_UPPER, -20},
      {"upper, too shallow", 2, 6, -20, HASH_UPPER, -20, 3, 8, HASH_SHALLOW, -20},
      {"lower, deep enough", 2, 6, 70, HASH_LOWER, 70, 0, 4, HASH_LOWER, 70},
      {"lower, too shallow", 2, 6, 70, HASH_LOWER, 70, 0, 5, HASH_NONE, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row stores the same position, so without this a row could meet the entry of the row
    // before.
    ClearHashTable();
    StoreHash(position, c.store_ply, c.store_end, c.score, c.bound, e2e4);
    const HashEntry entry = EntryFor(position.hash_key);
    EXPECT_EQ(entry.key, position.hash_key);
    EXPECT_EQ(entry.score, c.held);
    // The bound takes the low two bits, the depth starts at bit 2 and the move at bit 8, which
    // leaves six bits for the depth.
    EXPECT_EQ(entry.info, uint32_t(c.store_end - c.store_ply) << 2 | uint32_t(c.bound) | e2e4 << 8);
    int score = -1;
    Move move = 0;
    EXPECT_EQ(ProbeHash(position, c.probe_ply, c.probe_end, &score, &move), c.kind);
    EXPECT_EQ(score, c.probed);
    EXPECT_EQ(move, e2e4);  // the move comes back whatever the kind
  }
}

TEST_F(HashTableTest, MissingEntryGivesNothing) {
  // The starting values differ from zero, so the zeros below show that the probe writes both
  // outputs even when it finds nothing.
  int score = -1;
  Move move = 1;
  EXPECT_EQ(ProbeHash(position, 0, 3, &score, &move), HASH_NONE);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(move, 0u);
  EXPECT_EQ(StoredMove(position), 0u);
}

TEST_F(HashTableTest, RepeatedPositionHasItsOwnEntry) {
  Position again = position;
  // Only the flag differs, hash_key stays the same; the table has to mix repetition_key into the
  // key to tell the two apart.
  again.repeated = 1;
  StoreHash(position, 0, 4, 10, HASH_EXACT, e2e4);
  int score;
  Move move;
  EXPECT_EQ(ProbeHash(again, 0, 4, &score, &move), HASH_NONE);
  EXPECT_EQ(StoredMove(again), 0u);

  StoreHash(again, 0, 4, -10, HASH_UPPER, 0);
  EXPECT_EQ(EntryFor(again.hash_key ^ repetition_key).key, again.hash_key ^ repetition_key);
  EXPECT_EQ(ProbeHash(again, 0, 4, &score, &move), HASH_UPPER);
  EXPECT_EQ(score, -10);
  // The first entry is still whole after the second store, so the two keys lead to different
  // slots.
  EXPECT_EQ(ProbeHash(position, 0, 4, &score, &move), HASH_EXACT);
  EXPECT_EQ(score, 10);
  EXPECT_EQ(move, e2e4);
}

TEST_F(HashTableTest, StoredMoveIgnoresDepthAndBound) {
  // Depth 0 with an upper bound is about the least an entry can offer, yet its move is still given
  // for move ordering or display.
  StoreHash(position, 0, 0, -5, HASH_UPPER, e2e4);
  EXPECT_EQ(StoredMove(position), e2e4);
}

// Two threads storing at one index at once can leave a slot that holds a
// word (or, in a 32-bit build, half a word) of each store: it must read as
// empty, never as an entry with the other store's move or score.
TEST_F(HashTableTest, SlotTornBetweenTwoStoresIsNotUsed) {
  const Move d2d4 = ParseMove(position, "d2d4");
  StoreHash(position, 0, 4, 35, HASH_EXACT, e2e4);
  // Both stores go to the same slot, so the first has to be copied out before the second replaces
  // it.
  const HashSlot first = SlotFor(position.hash_key);
  StoreHash(position, 0, 6, -12, HASH_LOWER, d2d4);
  const HashSlot second = SlotFor(position.hash_key);
  const uint64_t high = 0xffffffff00000000ull, low = 0xffffffffull;
  const struct Case {
    const char* what;
    HashSlot slot;
  } cases[] = {
      {"the first store's data, the second's key", {first.data, second.sealed_key}},
      {"the second store's data, the first's key", {second.data, first.sealed_key}},
      {"data torn in halves", {(first.data & low) | (second.data & high), second.sealed_key}},
      {"key torn in halves", {second.data, (first.sealed_key & low) | (second.sealed_key & high)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotFor(position.hash_key) = c.slot;
    int score = -1;
    Move move = 1;
    // Depth 1 is within reach of both stores, of depth 4 and 6, so HASH_NONE can only come from
    // the mismatch between data and key.
    EXPECT_EQ(ProbeHash(position, 0, 1, &score, &move), HASH_NONE);
    EXPECT_EQ(move, 0u);
    EXPECT_EQ(StoredMove(position), 0u);
  }
  // Either store whole is found.
  for (const HashSlot& whole : {first, second}) {
    SlotFor(position.hash_key) = whole;
    EXPECT_NE(StoredMove(position), 0u);
  }
}

TEST_F(HashTableTest, ScoreOutsideTheWindowCountsAsEmpty) {
  // The window is open at both ends: 20000 and -20000 are already outside, 19999 and -19999
  // inside. INT32_MIN is here because it cannot be negated in 32 bits.
  const int32_t scores[] = {INT32_MIN, -20001, -20000, 20000, 20001, INT32_MAX};
  for (int32_t bad : scores) {
    StoreHash(position, 0, 4, 0, HASH_EXACT, e2e4);
    HashEntry entry = EntryFor(position.hash_key);
    entry.score = bad;
    // Sealing again makes data and key agree, so the score alone is what gets the entry refused.
    SlotFor(position.hash_key) = SealEntry(entry);
    int score = -1;
    Move move = 1;
    EXPECT_EQ(ProbeHash(position, 0, 1, &score, &move), HASH_NONE) << bad;
    EXPECT_EQ(score, 0);
    EXPECT_EQ(move, 0u);
    EXPECT_EQ(StoredMove(position), 0u);
  }
  // Just inside the window the entry is used.
  StoreHash(position, 0, 4, -19999, HASH_LOWER, e2e4);
  int score;
  Move move;
  EXPECT_EQ(ProbeHash(position, 0, 1, &score, &move), HASH_LOWER);
  EXPECT_EQ(score, -19999);
}

// The hash file, written and read in a directory of its own.
class HashFileTest : public HashTableTest {
 protected:
  void SetUp() override {
    HashTableTest::SetUp();
    std::random_device random;
    // The random suffix keeps test processes that run side by side out of each other's files.
    directory = fs::temp_directory_path() / ("tarn_hash_" + std::to_string(random()));
    fs::create_directories(directory);
    file = (directory / "hash").string();
  }
  void TearDown() override { fs::remove_all(directory); }

  // Folds the raw slots, sealed keys included, eight bytes at a time. The multiplication after
  // each word makes the order count, so entries that merely changed places also alter the digest.
  static uint64_t TableDigest() {
    uint64_t digest = 1469598103934665603ull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(hash_table);
    for (size_t i = 0; i < HASH_TABLE_SIZE * sizeof(HashSlot); i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      digest = (digest ^ word) * 1099511628211ull;
    }
    return digest;
  }
  // Fills every 97th slot and leaves the rest alone. The same seed gives the same entries on every
  // platform, and two seeds write to the same slots.
  static void Fill(uint32_t seed) {
    std::mt19937 random(seed);
    for (uint32_t i = 0; i < HASH_TABLE_SIZE; i += 97) {
      const uint32_t info = random();
      const int32_t score = int32_t(random());
      // The high half is drawn in a statement of its own because the order in which the two sides
      // of an | are evaluated is not fixed.
      const uint64_t high = random();
      hash_table[i] = SealEntry({info, score, high << 32 | random()});
    }
  }
  // A file that cannot be opened gives an empty vector, just as an empty file does.
  static std::vector<unsigned char> ReadBytes(const std::string& name) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
  }
  static void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // An empty vector may have a null data pointer, so the write is skipped; opening the file has
    // already created it or cut it to nothing.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  fs::path directory;
  std::string file;
};

TEST_F(HashFileTest, DumpWritesLittleEndianEntriesInIndexOrder) {
  // Each byte has its own value, so a swapped byte or field shows up. On disk come info, score and
  // key, low byte first: -2 becomes fe ff ff ff.
  hash_table[0] = SealEntry({0x04030201u, -2, 0x0c0b0a0908070605ull});
  hash_table[HASH_TABLE_SIZE - 1] = SealEntry({0xa1b2c3d4u, 1, 0x1122334455667788ull});
  const uint64_t before = TableDigest();
  ASSERT_EQ(DumpHashFile(file.c_str()), HashFileResult::DONE);
  EXPECT_EQ(TableDigest(), before);  // dumping leaves the table alone

  // 4194304 entries of 16 bytes each.
  EXPECT_EQ(fs::file_size(file), 67108864u);
  const std::vector<unsigned char> bytes = ReadBytes(file);
  const std::vector<unsigned char> first(bytes.begin(), bytes.begin() + 16);
  EXPECT_EQ(first,
            (std::vector<unsigned char>{1, 2, 3, 4, 0xfe, 0xff, 0xff, 0xff, 5, 6, 7, 8, 9, 10, 11, 12}));
  const std::vector<unsigned char> last(bytes.end() - 16, bytes.end());
  EXPECT_EQ(last, (std::vector<unsigned char>{0xd4, 0xc3, 0xb2, 0xa1, 1, 0, 0, 0, 0x88, 0x77, 0x66, 0x55,
                                              0x44, 0x33, 0x22, 0x11}));
}

TEST_F(HashFileTest, DumpThenLoadRestoresTheTable) {
  Fill(7);
  const uint64_t filled = TableDigest();
  ASSERT_EQ(DumpHashFile(file.c_str()), HashFileResult::DONE);
  // Emptied in between, so that a load that did nothing could not pass.
  ClearHashTable();
  ASSERT_EQ(LoadHashFile(file.c_str(), false), HashFileResult::DONE);
  EXPECT_EQ(TableDigest(), filled);
  // Loading replaces every entry, whatever was there.
  Fill(8);
  ASSERT_EQ(LoadHashFile(file.c_str(), false), HashFileResult::DONE);
  EXPECT_EQ(TableDigest(), filled);
}

// The file has 2 * 16 + 7 = 39 bytes. Its bytes count up from 1, so each loaded field shows where
// it was read from: the score of entry 0 is bytes 5 to 8, read as 0x08070605.
TEST_F(HashFileTest, ShortFileReplacesOnlyTheWholeEntriesItHolds) {
  std::vector<unsigned char> bytes;
  for (int entry = 0; entry < 2; ++entry)
    for (int i = 0; i < 16; ++i) bytes.push_back(static_cast<unsigned char>(entry * 16 + i + 1));
  for (int i = 0; i < 7; ++i) bytes.push_back(0xee);  // a torn third entry
  WriteBytes(file, bytes);

  // Slot 2 would receive the torn entry and slot 3 lies wholly past the end of the file; both must
  // keep these values, and the load still reports DONE.
  const HashEntry old2 = {111, 222, 333}, old3 = {444, 555, 666};
  hash_table[2] = SealEntry(old2);
  hash_table[3] = SealEntry(old3);
  ASSERT_EQ(LoadHashFile(file.c_str(), false), HashFileResult::DONE);
  const HashEntry loaded0 = OpenSlot(hash_table[0]), loaded1 = OpenSlot(hash_table[1]);
  const HashEntry kept2 = OpenSlot(hash_table[2]), kept3 = OpenSlot(hash_table[3]);
  EXPECT_EQ(loaded0.info, 0x04030201u);
  EXPECT_EQ(loaded0.score, 0x08070605);
  EXPECT_EQ(loaded0.key, 0x100f0e0d0c0b0a09ull);
  EXPECT_EQ(loaded1.info, 0x14131211u);
  EXPECT_EQ(loaded1.key, 0x201f1e1d1c1b1a19ull);
  EXPECT_EQ(kept2.info, old2.info);
  EXPECT_EQ(kept2.score, old2.score);
  EXPECT_EQ(kept2.key, old2.key);
  EXPECT_EQ(kept3.key, old3.key);
}

TEST_F(HashFileTest, EmptyFileChangesNothing) {
  WriteBytes(file, {});
  Fill(3);
  const uint64_t before = TableDigest();
  // Without the exact-size request, zero entries is a valid load and no error.
  ASSERT_EQ(LoadHashFile(file.c_str(), false), HashFileResult::DONE);
  EXPECT_EQ(TableDigest(), before);
}

TEST_F(HashFileTest, MissingFileIsReportedAndChangesNothing) {
  Fill(5);
  const uint64_t before = TableDigest();
  const std::string missing = (directory / "absent").string();
  EXPECT_EQ(LoadHashFile(missing.c_str(), false), HashFileResult::CANNOT_OPEN);
  EXPECT_EQ(TableDigest(), before);
}

TEST_F(HashFileTest, DumpThatCannotCreateTheFileFails) {
  Fill(9);
  const uint64_t before = TableDigest();
  // The parent folder does not exist, so the open fails; the dump must not create the folder
  // either.
  const std::string impossible = (directory / "no_such_folder" / "hash").string();
  EXPECT_EQ(DumpHashFile(impossible.c_str()), HashFileResult::CANNOT_OPEN);
  EXPECT_EQ(TableDigest(), before);
  EXPECT_FALSE(fs::exists(impossible));
}

}  // namespace
