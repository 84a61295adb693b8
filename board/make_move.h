// Playing a move word on a Position in place, every derived field and both
// keys updated incrementally, one key appended to a key history.
#pragma once

#include "board/keys.h"
#include "board/types.h"

// The new key goes to history[p.repetition_end] (then advanced).
void MakeMove(Position& p, Move m, uint64_t* history);
// The same writing no history, for a position whose keys no draw test will
// read (the children of a quiescence node): every field as MakeMove leaves
// it, repetition_end advanced past a slot left as it was.
void MakeMoveUnrecorded(Position& p, Move m);

// Plays "no move" on child: the en-passant target goes, the side changes and
// the key is appended to the history, exactly as a move would do.
inline void MakeNullMove(Position& child, uint64_t* history) {
  if (child.enpassant_bitboard != 0) {
    child.hash_key ^= enpassant_keys[child.enpassant_square];
    child.enpassant_bitboard = 0;
    child.enpassant_square = -1;
  }
  child.white_to_move ^= 1;
  child.hash_key ^= side_key;
  history[child.repetition_end] = child.hash_key;
  ++child.repetition_end;
}
