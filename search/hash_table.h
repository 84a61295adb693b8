// The transposition table: 2^22 entries of 16 bytes by default, or the
// entries the game hands it (game/hash_file.h sizes it); probe, store
// and the stored move. Search threads share it without a lock.
#pragma once

#include <cstddef>

#include "board/keys.h"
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

inline uint64_t EntryData(uint32_t info, int32_t score) {
  return uint64_t(info) | uint64_t(uint32_t(score)) << 32;
}
inline HashSlot SealEntry(const HashEntry& entry) {
  const uint64_t data = EntryData(entry.info, entry.score);
  return {data, entry.key ^ data};
}
inline HashEntry OpenSlot(const HashSlot& slot) {
  return {uint32_t(slot.data), int32_t(uint32_t(slot.data >> 32)), slot.sealed_key ^ slot.data};
}

// The default size (64 MiB), which the hash file holds. The table itself is
// allocated at start-up and again at each size set, so that the memory the
// process holds follows the size; hash_table is its entries while the
// default size is in use, nullptr while another is.
constexpr uint32_t HASH_TABLE_SIZE = 1u << 22;
extern HashSlot* hash_table;

enum { HASH_NONE = 0, HASH_EXACT = 1, HASH_LOWER = 2, HASH_UPPER = 3, HASH_SHALLOW = 4 };

// Clears the table in use.
void ClearHashTable();
inline int ProbeHash(const Position& position, int ply, int end, int* score, Move* move);
void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move);
Move StoredMove(const Position& position);

// Uses `count` entries at `entries` as the table (count a power of two;
// the caller clears them), which lie in the allocator's `block`; returns
// the block of the table before (null at the first), for the caller to
// give back. Called between searches, never during one.
void* UseHashTable(HashSlot* entries, size_t count, void* block);
// The entries of the table in use.
HashSlot* HashTableData();
// The number of entries of the table in use.
size_t HashTableEntries();
// How full the table is, in thousandths (of a sample of its entries).
int HashFullPermill();

// The probe, inline: every full-width node makes one. What it needs of the
// table follows.

// The table in use: its entries and the mask that makes a key an index.
// Kept together, so that a probe reads both from one cache line.
struct HashTableInUse {
  HashSlot* entries;
  size_t mask;
  void* block;  // the allocator's block the entries lie in
};
extern HashTableInUse hash_table_in_use;
inline HashSlot& HashSlotOf(uint64_t key) {
  return hash_table_in_use.entries[size_t(key) & hash_table_in_use.mask];
}

// A word of a slot that other threads may write meanwhile: read or written
// once, whole where the processor does that in one access, else in halves
// (a 32-bit build's processor may have no 64-bit access). A word torn
// between two writes leaves a key that matches no position.
using HashHalfWord = uint32_t __attribute__((may_alias));
inline uint64_t LoadSharedWord(const uint64_t& word) {
  if constexpr (sizeof(void*) >= sizeof(uint64_t)) {
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
  } else {
    const HashHalfWord* half = reinterpret_cast<const HashHalfWord*>(&word);
    return uint64_t(__atomic_load_n(&half[0], __ATOMIC_RELAXED)) |
           uint64_t(__atomic_load_n(&half[1], __ATOMIC_RELAXED)) << 32;
  }
}
inline void StoreSharedWord(uint64_t& word, uint64_t value) {
  if constexpr (sizeof(void*) >= sizeof(uint64_t)) {
    __atomic_store_n(&word, value, __ATOMIC_RELAXED);
  } else {
    HashHalfWord* half = reinterpret_cast<HashHalfWord*>(&word);
    __atomic_store_n(&half[0], uint32_t(value), __ATOMIC_RELAXED);
    __atomic_store_n(&half[1], uint32_t(value >> 32), __ATOMIC_RELAXED);
  }
}

// The info and score of the slot when it holds key, else false.
inline bool ReadHashSlot(const HashSlot& slot, uint64_t key, uint32_t* info, int32_t* score) {
  const uint64_t data = LoadSharedWord(slot.data);
  if ((LoadSharedWord(slot.sealed_key) ^ data) != key) return false;
  *info = uint32_t(data);
  *score = int32_t(uint32_t(data >> 32));
  return true;
}

// A position seen once before on the path or in the game has entries of its own.
inline uint64_t HashLookupKey(const Position& p) {
  return p.repeated ? p.hash_key ^ repetition_key : p.hash_key;
}

// Every score the search stores lies strictly inside the window. Anything
// else comes from a loaded file (or memory gone bad) and is treated as an
// empty entry: no caller may negate INT_MIN, and a bound of exactly +-20000
// would let a root move score no better than the window's edge and leave
// the root without a best move.
inline bool HashScoreInWindow(int32_t score) { return score > -INFINITE_SCORE && score < INFINITE_SCORE; }

inline int ProbeHash(const Position& position, int ply, int end, int* score, Move* move) {
  const uint64_t key = HashLookupKey(position);
  uint32_t info;
  int32_t stored;
  if (!ReadHashSlot(HashSlotOf(key), key, &info, &stored) || !HashScoreInWindow(stored)) {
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
