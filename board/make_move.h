// Playing a move word on a Position in place, every derived field and both
// keys updated incrementally, one key appended to the history.
#pragma once

#include "board/types.h"

void MakeMove(Position& p, Move m);
