// The transposition table: storage, clearing, probe, store, the stored move
// and the portable hash file.
#include "search/hash_table.h"

#include <cstring>

HashEntry hash_table[HASH_TABLE_SIZE];

void ClearHashTable() { std::memset(hash_table, 0, sizeof(hash_table)); }

int ProbeHash(const Position&, int, int, int*, Move*) { return HASH_NONE; }
void StoreHash(const Position&, int, int, int, int, Move) {}
Move StoredMove(const Position&) { return 0; }
void LoadHashFile(const char*) {}
int DumpHashFile(const char*) { return 0; }
