// The transposition table: 2^22 entries of 16 bytes by default, or the
// entries the driver hands it (driver/hash_file.h sizes it); probe, store
// and the stored move. Search threads share it without a lock.
#pragma once

#include <cstddef>

#include "board/types.h"

// An entry as it reads, and as the hash file holds it.
struct HashEntry {
  uint32_t info;  // bits 0-1 bound, 2-7 depth, 8-31 move
  int32_t score;
  uint64_t key;
};

// An entry as the table holds it: info and score as one word (info in the
// low half), and the key XORed with that word. Threads write and read the
// two words without a lock, so a reader may meet one word of one write and
// the other of another (or, in a 32-bit build, halves of them); the key it
// then finds is no position's, and the slot reads as another position's.
struct HashSlot {
  uint64_t data;
  uint64_t sealed_key;
};
static_assert(sizeof(HashSlot) == 16, "hash entries are 16 bytes");

inline uint64_t EntryData(uint32_t info, int32_t score) { return uint64_t(info) | uint64_t(uint32_t(score)) << 32; }
inline HashSlot SealEntry(const HashEntry& entry) {
  const uint64_t data = EntryData(entry.info, entry.score);
  return {data, entry.key ^ data};
}
inline HashEntry OpenSlot(const HashSlot& slot) {
  return {uint32_t(slot.data), int32_t(uint32_t(slot.data >> 32)), slot.sealed_key ^ slot.data};
}

// The default table, static so that start-up allocates nothing; it is the
// table in use until another size is set, and again when the default size
// comes back.
constexpr uint32_t HASH_TABLE_SIZE = 1u << 22;
extern HashSlot hash_table[HASH_TABLE_SIZE];

enum { HASH_NONE = 0, HASH_EXACT = 1, HASH_LOWER = 2, HASH_UPPER = 3, HASH_SHALLOW = 4 };

// Clears the table in use.
void ClearHashTable();
int ProbeHash(const Position& position, int ply, int end, int* score, Move* move);
void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move);
Move StoredMove(const Position& position);

// Uses `count` entries at `entries` as the table (count a power of two;
// the caller keeps them and clears them), or the static default table for
// nullptr. Called between searches, never during one.
void UseHashTable(HashSlot* entries, size_t count);
// The entries of the table in use.
HashSlot* HashTableData();
// The number of entries of the table in use.
size_t HashTableEntries();
// How full the table is, in thousandths (of a sample of its entries).
int HashFullPermill();

