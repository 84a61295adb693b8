// Move generators: captures and queen promotions, quiet moves with
// under-promotions and castling, and the strictly legal list. Each writes at
// out and returns one past its last move.
#pragma once

#include "board/types.h"

Move* GenerateCaptures(const Position& p, Move* out);
Move* GenerateQuiets(const Position& p, Move* out);
Move* GenerateLegalMoves(const Position& p, Move* out);
