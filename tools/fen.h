// Reading a position from Forsyth-Edwards notation, for the developer tools
// and the tests.
#pragma once

#include "board/types.h"

// Fills every field of p from fen: board, sets, line words, material, counts,
// rights, en-passant target, untouched squares, both keys and a history of one
// key at slot 0. Returns false, leaving p unspecified, when the text is not a
// well-formed, consistent position (one king each, no pawn on the first or
// last rank, rights only with king and rook at home, a target square that a
// double step could have left, the side not to move not in check).
bool ReadFen(const char* fen, Position& p);
