// The transposition table: its storage (the static default, or entries
// the driver hands it), clearing, probe, store and the stored move.
#include "search/hash_table.h"

#include <cstdint>
#include <cstring>

#include "board/keys.h"

HashEntry hash_table[HASH_TABLE_SIZE];

namespace {

// The table in use: its entries and the mask that makes a key an index.
// Kept together, so that a probe reads both from one cache line.
struct TableInUse {
  HashEntry* entries;
  size_t mask;
};
TableInUse table = {hash_table, HASH_TABLE_SIZE - 1};
inline HashEntry& EntryOf(uint64_t key) { return table.entries[size_t(key) & table.mask]; }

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

void UseHashTable(HashEntry* entries, size_t count) {
  if (entries == nullptr) {
    entries = hash_table;
    count = HASH_TABLE_SIZE;
  }
  table = {entries, count - 1};
}

HashEntry* HashTableData() { return table.entries; }

size_t HashTableEntries() { return table.mask + 1; }

int HashFullPermill() {
  // The first thousand entries stand for the whole table.
  const size_t sample = HashTableEntries() < 1000 ? HashTableEntries() : 1000;
  size_t used = 0;
  for (size_t i = 0; i < sample; ++i) used += table.entries[i].info != 0;
  return int(used * 1000 / sample);
}

int ProbeHash(const Position& position, int ply, int end, int* score, Move* move) {
  const uint64_t key = LookupKey(position);
  const HashEntry& entry = EntryOf(key);
  if (entry.key != key || !ScoreInWindow(entry.score)) {
    *score = 0;
    *move = 0;
    return HASH_NONE;
  }
  *move = entry.info >> 8;
  const int bound = int(entry.info & 3);
  const int stored = entry.score;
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
  if (int((entry.info >> 2) & 63) >= end - ply) return bound;
  return (bound == HASH_UPPER || bound == HASH_EXACT) ? HASH_SHALLOW : HASH_NONE;
}

void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move) {
  const uint64_t key = LookupKey(position);
  HashEntry& entry = EntryOf(key);
  if (bound == HASH_EXACT) {
    if (score > MATE_THRESHOLD) score += ply;
    else if (score < -MATE_THRESHOLD) score -= ply;
  }
  entry.score = score;
  entry.key = key;
  entry.info = uint32_t((end - ply) & 63) << 2 | uint32_t(bound & 3) | move << 8;
}

Move StoredMove(const Position& position) {
  const uint64_t key = LookupKey(position);
  const HashEntry& entry = EntryOf(key);
  if (entry.key != key || !ScoreInWindow(entry.score)) return 0;
  return entry.info >> 8;
}

