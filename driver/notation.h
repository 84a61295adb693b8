// Move text: parsing coordinate notation, the legality check, and the
// protocol and coordinate forms of a move word.
#pragma once

#include "board/types.h"

Move ParseMove(const Position& p, const char* text);
int IsLegalMove(const Position& p, Move m);
char* MoveText(Move m, char* buffer);        // protocol form, castling as O-O / O-O-O
char* CoordinateText(Move m, char* buffer);  // plain coordinates, for the log
