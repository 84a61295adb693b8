// The printed forms of a move word: coordinates with a promotion letter, and
// the protocol form, which writes castling as O-O / O-O-O.
#pragma once

#include "board/types.h"

char* MoveText(Move m, char* buffer);        // protocol form, castling as O-O / O-O-O
char* CoordinateText(Move m, char* buffer);  // plain coordinates, for the log
