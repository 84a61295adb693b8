// The transposition table: 2^22 entries of 16 bytes by default, or the
// entries the driver hands it (driver/hash_file.h sizes it); probe, store
// and the stored move.
#pragma once

#include <cstddef>

#include "board/types.h"

struct HashEntry {
  uint32_t info;  // bits 0-1 bound, 2-7 depth, 8-31 move
  int32_t score;
  uint64_t key;
};
static_assert(sizeof(HashEntry) == 16, "hash entries are 16 bytes");

// The default table, static so that start-up allocates nothing; it is the
// table in use until another size is set, and again when the default size
// comes back.
constexpr uint32_t HASH_TABLE_SIZE = 1u << 22;
extern HashEntry hash_table[HASH_TABLE_SIZE];

enum { HASH_NONE = 0, HASH_EXACT = 1, HASH_LOWER = 2, HASH_UPPER = 3, HASH_SHALLOW = 4 };

// Clears the table in use.
void ClearHashTable();
int ProbeHash(const Position& position, int ply, int end, int* score, Move* move);
void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move);
Move StoredMove(const Position& position);

// Uses `count` entries at `entries` as the table (count a power of two;
// the caller keeps them and clears them), or the static default table for
// nullptr. Called between searches, never during one.
void UseHashTable(HashEntry* entries, size_t count);
// The entries of the table in use.
HashEntry* HashTableData();
// The number of entries of the table in use.
size_t HashTableEntries();
// How full the table is, in thousandths (of a sample of its entries).
int HashFullPermill();

