// The transposition table: its storage (the entries the driver allocates
// and hands it), clearing, probe, store and the stored move; the
// words of a slot read and written as threads share them.
#include "search/hash_table.h"

#include <cstdint>
#include <cstring>

HashSlot* hash_table = nullptr;

HashTableInUse hash_table_in_use = {nullptr, 0, nullptr};

void ClearHashTable() {
  std::memset(hash_table_in_use.entries, 0, (hash_table_in_use.mask + 1) * sizeof(HashSlot));
}

void* UseHashTable(HashSlot* entries, size_t count, void* block) {
  void* const before = hash_table_in_use.block;
  hash_table_in_use = {entries, count - 1, block};
  hash_table = count == HASH_TABLE_SIZE ? entries : nullptr;
  return before;
}

HashSlot* HashTableData() { return hash_table_in_use.entries; }

size_t HashTableEntries() { return hash_table_in_use.mask + 1; }

int HashFullPermill() {
  // The first thousand entries stand for the whole table.
  const size_t sample = HashTableEntries() < 1000 ? HashTableEntries() : 1000;
  size_t used = 0;
  for (size_t i = 0; i < sample; ++i)
    used += uint32_t(LoadSharedWord(hash_table_in_use.entries[i].data)) != 0;
  return int(used * 1000 / sample);
}

void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move) {
  const uint64_t key = HashLookupKey(position);
  HashSlot& slot = HashSlotOf(key);
  if (bound == HASH_EXACT) {
    if (score > MATE_THRESHOLD) score += ply;
    else if (score < -MATE_THRESHOLD) score -= ply;
  }
  const uint64_t data = EntryData(uint32_t((end - ply) & 63) << 2 | uint32_t(bound & 3) | move << 8, score);
  StoreSharedWord(slot.data, data);
  StoreSharedWord(slot.sealed_key, key ^ data);
}

Move StoredMove(const Position& position) {
  const uint64_t key = HashLookupKey(position);
  uint32_t info;
  int32_t score;
  if (!ReadHashSlot(HashSlotOf(key), key, &info, &score) || !HashScoreInWindow(score)) return 0;
  return info >> 8;
}
