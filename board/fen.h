// Reading a position from Forsyth-Edwards notation (the engine's "setboard",
// the developer tools and the tests) and writing one (tools, fuzz targets).
#pragma once

#include "board/types.h"

// The two move counters of the text (0 and 1 when it has none).
struct FenCounters {
  int halfmove_clock;   // plies since the last pawn move or capture
  int fullmove_number;  // starts at 1, counts Black's moves
};

// Fills every field of p from fen: board, sets, line words, material, counts,
// rights, en-passant target, untouched squares, both keys and a stretch of
// keys one long from slot 0 (a key history that keeps it holds hash_key
// there), and the move counters when `counters` is given. Returns
// false, leaving p unspecified, when the text is not
// a well-formed, consistent position (one king each, no pawn on the first or
// last rank, rights only with king and rook at home, a target square that a
// double step could have left, the side not to move not in check, counters of
// at most nine digits).
bool ReadFen(const char* fen, Position& p, FenCounters* counters = nullptr);

// The material of a position that a game can reach: per side at most eight
// pawns, and no more pieces beyond the initial set than pawns are missing.
// Bounds the move lists of positions read from outside.
bool HasPlayableMaterial(const Position& p);

// Longest text WriteFen writes, its closing zero included.
constexpr int FEN_BUFFER_SIZE = 128;

// Writes p as Forsyth-Edwards text into out (FEN_BUFFER_SIZE bytes): board,
// side, rights, en-passant target, the plies since the last pawn move or
// capture (from the key history's reversible stretch) and `fullmove`.
void WriteFen(const Position& p, int fullmove, char* out);
