// The transposition table: 2^22 entries of 16 bytes, probe, store, the
// stored move, and the portable hash file.
#pragma once

#include "board/types.h"

struct HashEntry {
  uint32_t info;  // bits 0-1 bound, 2-7 depth, 8-31 move
  int32_t score;
  uint64_t key;
};
static_assert(sizeof(HashEntry) == 16, "hash entries are 16 bytes");

constexpr uint32_t HASH_TABLE_SIZE = 1u << 22;
extern HashEntry hash_table[HASH_TABLE_SIZE];

enum { HASH_NONE = 0, HASH_EXACT = 1, HASH_LOWER = 2, HASH_UPPER = 3, HASH_SHALLOW = 4 };

void ClearHashTable();
int ProbeHash(const Position& position, int ply, int end, int* score, Move* move);
void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move);
Move StoredMove(const Position& position);
void LoadHashFile(const char* name);
int DumpHashFile(const char* name);  // 0 when the file could not be written
