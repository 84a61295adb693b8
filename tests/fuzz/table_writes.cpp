// Noting the hash-table entries the engine writes, and clearing just those.
#include "tests/fuzz/table_writes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/keys.h"
#include "eval/evaluate.h"
#include "game/hash_file.h"
#include "search/hash_table.h"

namespace {

// The indices written to a table of `SIZE` entries, each noted once; past
// `CAPACITY` of them the whole table counts as written.
template <uint32_t SIZE, uint32_t CAPACITY>
struct WrittenSet {
  bool all = false;
  uint32_t count = 0;
  uint32_t list[CAPACITY];
  uint64_t noted[SIZE / 64];

  void Note(uint32_t index) {
    uint64_t& word = noted[index / 64];
    const uint64_t bit = uint64_t(1) << (index % 64);
    if (all || (word & bit)) return;
    if (count == CAPACITY) {
      all = true;
      return;
    }
    word |= bit;
    list[count++] = index;
  }

  // Hands each noted index to `clear`, or returns true when the whole table
  // must be cleared; either way the set is empty afterwards.
  template <class Clear>
  bool Drain(Clear clear) {
    const bool whole = all;
    if (whole) {
      std::memset(noted, 0, sizeof noted);
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        clear(list[i]);
        noted[list[i] / 64] = 0;
      }
    }
    all = false;
    count = 0;
    return whole;
  }
};

WrittenSet<HASH_TABLE_SIZE, (1u << 20)> hash_written;
WrittenSet<PAWN_HASH_SIZE, (1u << 18)> pawn_written;

constexpr int CHECKED_CLEARS = 3;
int checked_clears = 0;
bool tracking_sound = true;

// Whole 8-byte words: both tables are made of them.
bool AllZero(const void* table, size_t size) {
  const uint64_t* words = static_cast<const uint64_t*>(table);
  uint64_t any = 0;
  for (size_t i = 0; i < size / 8; ++i) any |= words[i];
  return any == 0;
}

}  // namespace

extern "C" {

void __real__Z9StoreHashRK8Positioniiiij(const Position& position, int ply, int end, int score, int bound,
                                         Move move);
int __real__Z18PawnStructureScoreRK8PositionP13PawnHashEntry(const Position& p, PawnHashEntry* table);

// StoreHash: the entry of the position's key, with or without the
// repetition key mixed in (both are noted, so the rule that picks one stays
// the engine's own).
void __wrap__Z9StoreHashRK8Positioniiiij(const Position& position, int ply, int end, int score, int bound,
                                         Move move) {
  hash_written.Note(uint32_t(position.hash_key & (HASH_TABLE_SIZE - 1)));
  hash_written.Note(uint32_t((position.hash_key ^ repetition_key) & (HASH_TABLE_SIZE - 1)));
  __real__Z9StoreHashRK8Positioniiiij(position, ply, end, score, bound, move);
}

// PawnStructureScore: the pawn-table entry of the position's pawn key
// (the engine's own searches cache in the table ClearWrittenEntries is
// handed).
int __wrap__Z18PawnStructureScoreRK8PositionP13PawnHashEntry(const Position& p, PawnHashEntry* table) {
  pawn_written.Note(uint32_t(p.pawn_hash_key & (PAWN_HASH_SIZE - 1)));
  return __real__Z18PawnStructureScoreRK8PositionP13PawnHashEntry(p, table);
}

}  // extern "C"

void NoteWholeHashTable() { hash_written.all = true; }

const uint32_t* WrittenHashEntries(uint32_t* count) {
  *count = hash_written.all ? 0 : hash_written.count;
  return hash_written.all ? nullptr : hash_written.list;
}

void NoteHashEntry(uint32_t index) { hash_written.Note(index); }

void ClearWrittenEntries(PawnHashEntry* pawn_table) {
  // An input that set another size leaves that table in use: the default
  // size comes back as a table of its own, allocated empty.
  if (hash_table == nullptr) SetHashTableSize((HASH_TABLE_SIZE * sizeof(HashSlot)) >> 20);
  const bool wrote = hash_written.all || hash_written.count || pawn_written.all || pawn_written.count;
  const bool whole_hash =
      hash_written.Drain([](uint32_t i) { std::memset(&hash_table[i], 0, sizeof hash_table[i]); });
  const bool whole_pawn =
      pawn_written.Drain([pawn_table](uint32_t i) { std::memset(&pawn_table[i], 0, sizeof pawn_table[i]); });
  if (whole_hash || !tracking_sound) ClearHashTable();
  if (whole_pawn || !tracking_sound) ClearPawnTable(pawn_table);
  // Checked also after an input that noted nothing: link-time optimisation
  // may inline a writer into its callers past its wrapper, and then no
  // write at all is noted. Only the checks after noted writes count.
  if (!tracking_sound || checked_clears == CHECKED_CLEARS) return;
  checked_clears += wrote;
  if (!AllZero(hash_table, HASH_TABLE_SIZE * sizeof(HashSlot)) || !AllZero(pawn_table, PAWN_TABLE_BYTES)) {
    std::fprintf(stderr, "hash-table writes escaped the wrappers: clearing the tables in full\n");
    tracking_sound = false;
    ClearHashTable();
    ClearPawnTable(pawn_table);
  }
}
