// The transposition table: 2^22 entries of 16 bytes by default, or a size
// set by SetHashTableSize; probe, store, the stored move, and the portable
// hash file.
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

// Makes the table the largest power-of-two number of entries that fits in
// `megabytes` MiB (at least 1 MiB), empty. The default size uses the static
// table again; any other is allocated here, so this is called between
// searches, never during one. The same size as now changes nothing. 1 on
// success; 0 when the memory cannot be had, and the old table stays.
int SetHashTableSize(uint64_t megabytes);
// The number of entries of the table in use.
size_t HashTableEntries();
// How full the table is, in thousandths (of a sample of its entries).
int HashFullPermill();

// What became of a hash file.
enum class HashFileResult {
  DONE,
  CANNOT_OPEN,       // missing or unreadable; for a dump, not writable there
  NOT_REGULAR,       // a folder, a FIFO or a device: refused without waiting
  WRONG_SIZE,        // not the table's size, when that was required
  NOT_DEFAULT_SIZE,  // the file holds a table of the default size only
  NOT_WRITTEN,       // writing failed; the file saved before is untouched
};
// Reads the file into the table in index order. A short file replaces the
// entries it holds whole, a long one is read as far as the table goes;
// with `exact_size`, a file of any size but the table's changes nothing.
HashFileResult LoadHashFile(const char* name, bool exact_size);
// Writes the table to the file, replacing it only once the whole table is
// on the disk.
HashFileResult DumpHashFile(const char* name);
