// Attack queries, check, the king-safety rule after a move, and the validity
// test for stored move words (table moves, killers, ponder moves).
#pragma once

#include "board/types.h"

int IsAttacked(const Position& p, int square, int by_white);
int InCheck(const Position& p);
// After MakeMove on c: 1 when the side that just moved left its king attacked.
int MoverInCheck(const Position& c);
// The same two tests for the child c of parent p after the pseudo-legal move m,
// by what the move changed: an attack on a king that did not stand attacked
// before can only come from the moved piece or through the squares the move
// emptied. was_in_check says whether the mover stood in check in p; p itself
// must have the side not to move out of check, as every position of a search
// has. Same answers as MoverInCheck(c) and InCheck(c).
int MoverInCheckAfter(const Position& p, const Position& c, Move m, int was_in_check);
int InCheckAfter(const Position& p, const Position& c, Move m);
Bitboard PieceAttacks(const Position& p, int square);
// 1 when m is a word the generators could produce in p (castling fully tested;
// king safety of other moves is left to the caller).
int IsValidMove(const Position& p, Move m);
