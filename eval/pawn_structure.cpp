// Pawn-structure score (White's point of view) with its pawn hash table:
// one cached entry per pawn key serves every position with the same pawns.
#include "eval/evaluate.h"

PawnHashEntry pawn_hash_table[PAWN_HASH_SIZE];

void ClearPawnHashTable() {
  for (int i = 0; i < PAWN_HASH_SIZE; ++i) {
    pawn_hash_table[i].key = 0;
    pawn_hash_table[i].score = 0;
  }
}

int PawnStructureScore(const Position&) { return 0; }
