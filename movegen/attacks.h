// Attack queries, check, the king-safety rule after a move, and the validity
// test for stored move words (table moves, killers, ponder moves).
#pragma once

#include "board/types.h"

int IsAttacked(const Position& p, int square, int by_white);
int InCheck(const Position& p);
// After MakeMove on c: 1 when the side that just moved left its king attacked.
int MoverInCheck(const Position& c);
Bitboard PieceAttacks(const Position& p, int square);
// 1 when m is a word the generators could produce in p (castling fully tested;
// king safety of other moves is left to the caller).
int IsValidMove(const Position& p, Move m);
