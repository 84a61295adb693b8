// Move generators: captures and queen promotions, quiet moves with
// under-promotions and castling, and the strictly legal list. Each writes at
// out and returns one past its last move.
#pragma once

#include "board/types.h"

// Room for the legal list of any position: with the material a game can
// reach no position has more than a few hundred pseudo-legal moves.
constexpr int LEGAL_LIST_SIZE = 1000;

Move* GenerateCaptures(const Position& p, Move* out);
Move* GenerateQuiets(const Position& p, Move* out);
Move* GenerateLegalMoves(const Position& p, Move* out);
// The number of moves GenerateLegalMoves would write, found without making
// most of them: only king moves, en-passant captures, moves of pinned pieces
// and every move out of check are made and tested (the perft tool counts the
// last ply of its tree this way).
int CountLegalMoves(const Position& p);
