// Playing a move word on a Position in place, every derived field and both
// keys updated incrementally, one key appended to a key history.
#pragma once

#include "board/types.h"

// The new key goes to history[p.repetition_end] (then advanced).
void MakeMove(Position& p, Move m, uint64_t* history);
// The same appending to the game's key history.
void MakeMove(Position& p, Move m);
