// The transposition table: its storage (the static default, or entries
// the driver hands it), clearing, probe, store and the stored move; the
// words of a slot read and written as threads share them.
#include "search/hash_table.h"

#include <cstdint>
#include <cstring>

#include "board/keys.h"

HashSlot hash_table[HASH_TABLE_SIZE];

namespace {

// The table in use: its entries and the mask that makes a key an index.
// Kept together, so that a probe reads both from one cache line.
struct TableInUse {
  HashSlot* entries;
  size_t mask;
};
TableInUse table = {hash_table, HASH_TABLE_SIZE - 1};
inline HashSlot& SlotOf(uint64_t key) { return table.entries[size_t(key) & table.mask]; }

// A word of a slot that other threads may write meanwhile: read or written
// once, whole where the processor does that in one access, else in halves
// (a 32-bit build's processor may have no 64-bit access). A word torn
// between two writes leaves a key that matches no position.
using Half = uint32_t __attribute__((may_alias));
inline uint64_t LoadShared(const uint64_t& word) {
  if constexpr (sizeof(void*) >= sizeof(uint64_t)) {
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
  } else {
    const Half* half = reinterpret_cast<const Half*>(&word);
    return uint64_t(__atomic_load_n(&half[0], __ATOMIC_RELAXED)) |
           uint64_t(__atomic_load_n(&half[1], __ATOMIC_RELAXED)) << 32;
  }
}
inline void StoreShared(uint64_t& word, uint64_t value) {
  if constexpr (sizeof(void*) >= sizeof(uint64_t)) {
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
  } else {
    Half* half = reinterpret_cast<Half*>(&word);
    __atomic_store_n(&half[0], uint32_t(value), __ATOMIC_RELAXED);
    __atomic_store_n(&half[1], uint32_t(value >> 32), __ATOMIC_RELAXED);
  }
}

// The slot's entry when it holds key, else false.
inline bool ReadEntry(const HashSlot& slot, uint64_t key, uint32_t* info, int32_t* score) {
  const uint64_t data = LoadShared(slot.data);
  if ((LoadShared(slot.sealed_key) ^ data) != key) return false;
  *info = uint32_t(data);
  *score = int32_t(uint32_t(data >> 32));
  return true;
}

// A position seen once before on the path or in the game has entries of its own.
inline uint64_t LookupKey(const Position& p) { return p.repeated ? p.hash_key ^ repetition_key : p.hash_key; }

// Every score the search stores lies strictly inside the window. Anything
// else comes from a loaded file (or memory gone bad) and is treated as an
// empty entry: no caller may negate INT_MIN, and a bound of exactly +-20000
// would let a root move score no better than the window's edge and leave
// the root without a best move.
inline bool ScoreInWindow(int32_t score) { return score > -INFINITE_SCORE && score < INFINITE_SCORE; }

}  // namespace

void ClearHashTable() { std::memset(table.entries, 0, (table.mask + 1) * sizeof(HashEntry)); }

void UseHashTable(HashSlot* entries, size_t count) {
  if (entries == nullptr) {
    entries = hash_table;
    count = HASH_TABLE_SIZE;
  }
  table = {entries, count - 1};
}

HashSlot* HashTableData() { return table.entries; }

size_t HashTableEntries() { return table.mask + 1; }

int HashFullPermill() {
  // The first thousand entries stand for the whole table.
  const size_t sample = HashTableEntries() < 1000 ? HashTableEntries() : 1000;
  size_t used = 0;
  for (size_t i = 0; i < sample; ++i) used += uint32_t(LoadShared(table.entries[i].data)) != 0;
  return int(used * 1000 / sample);
}

int ProbeHash(const Position& position, int ply, int end, int* score, Move* move) {
  const uint64_t key = LookupKey(position);
  uint32_t info;
  int32_t stored;
  if (!ReadEntry(SlotOf(key), key, &info, &stored) || !ScoreInWindow(stored)) {
    *score = 0;
    *move = 0;
    return HASH_NONE;
  }
  *move = info >> 8;
  const int bound = int(info & 3);
  // Exact mate scores count the distance from the stored position and are
  // usable at any depth.
  if (bound == HASH_EXACT) {
    if (stored < -MATE_THRESHOLD) {
      *score = stored + ply;
      return HASH_EXACT;
    }
    if (stored > MATE_THRESHOLD) {
      *score = stored - ply;
      return HASH_EXACT;
    }
  }
  *score = stored;
  if (int((info >> 2) & 63) >= end - ply) return bound;
  return (bound == HASH_UPPER || bound == HASH_EXACT) ? HASH_SHALLOW : HASH_NONE;
}

void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move) {
  const uint64_t key = LookupKey(position);
  HashSlot& slot = SlotOf(key);
  if (bound == HASH_EXACT) {
    if (score > MATE_THRESHOLD) score += ply;
    else if (score < -MATE_THRESHOLD) score -= ply;
  }
  const uint64_t data = EntryData(uint32_t((end - ply) & 63) << 2 | uint32_t(bound & 3) | move << 8, score);
  StoreShared(slot.data, data);
  StoreShared(slot.sealed_key, key ^ data);
}

Move StoredMove(const Position& position) {
  const uint64_t key = LookupKey(position);
  uint32_t info;
  int32_t score;
  if (!ReadEntry(SlotOf(key), key, &info, &score) || !ScoreInWindow(score)) return 0;
  return info >> 8;
}

