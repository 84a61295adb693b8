// Playing a move word on a Position in place, every derived field and both
// keys updated incrementally, one key appended to a key history.
#pragma once

#include "board/types.h"

// The new key goes to history[p.repetition_end] (then advanced).
void MakeMove(Position& p, Move m, uint64_t* history);
// The same appending to the game's key history.
void MakeMove(Position& p, Move m);
// The same writing no history, for a position whose keys no draw test will
// read (the children of a quiescence node): every field as MakeMove leaves
// it, repetition_end advanced past a slot left as it was.
void MakeMoveUnrecorded(Position& p, Move m);
