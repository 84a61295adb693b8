// The initial position of a game, and the line-occupancy words derived
// from a set of squares.
#pragma once

#include "board/types.h"

// The initial position, White to move, its stretch of keys one long from
// slot 0 (where a key history keeping it holds its hash_key).
Position InitialPosition();

// Sets the line-occupancy words of p from p.occupied.
void SetLineOccupancy(Position& p);

// The initial board in square order (a1 first), signed piece codes.
const int* InitialBoard();
