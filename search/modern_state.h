// The selective search's own record, beside a thread's other search state:
// its per-ply rows (deeper than the original search's), its move lists, the
// history tables that order and reduce its quiet moves and the evaluation's
// pawn-structure cache.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "eval/modern_pawn_cache.h"

// The deepest ply the selective search reaches (extensions and the checks of
// its quiescence search included), and its deepest iteration: the table keeps
// six bits of depth.
constexpr int MODERN_MAX_PLY = 128;
constexpr int MODERN_MAX_DEPTH = 63;
// Moves of one position: room for the pseudo-legal moves of any position
// a set-up can give (the legal ones of a game stay far below).
constexpr int MODERN_MOVES = 512;
// A piece of either colour on a square: the index of the history tables.
constexpr int PIECE_SQUARES = 12 * 64;
// The bound a history value stays within (the update pulls it back).
constexpr int HISTORY_LIMIT = 16384;
// The rows before ply 0 that the continuation look-ups of the root's
// children read (two plies back).
constexpr int STACK_OFFSET = 2;

// One ply's move picker: the moves generated so far with their scores, the
// next to hand out, and the captures that lost material, kept for last.
struct ModernPicker {
  Move moves[MODERN_MOVES];
  int scores[MODERN_MOVES];
  Move bad_captures[MODERN_MOVES];
  int count;
  int next;
  int bad_count;
  int bad_next;
  int stage;
  Move table_move;
  Move killers[2];
  Move counter;
  int quiets_only_captures;  // the quiescence search: captures alone, no losing ones
};

// What the search knows of one ply of the current line.
struct ModernPly {
  Move move;         // the move played here (0: a null move, or none yet)
  int piece_square;  // its piece and to-square as a history index; PIECE_SQUARES for none
  int static_eval;   // the position's evaluation (when not in check)
  int in_check;
  Move excluded;  // the move a singular test leaves out, else 0
  Move killers[2];
};

// A move of the root with what the last iterations found of it.
struct ModernRootMove {
  Move move;
  int score;      // its score in the last search of it, -INFINITE_SCORE if none
  int64_t nodes;  // nodes spent below it, which orders the moves after the best
};

struct ModernState {
  Position positions[MODERN_MAX_PLY + 2];
  ModernPly stack[MODERN_MAX_PLY + STACK_OFFSET + 2];
  Move pv[MODERN_MAX_PLY + 1][MODERN_MAX_PLY + 1];
  ModernPicker pickers[MODERN_MAX_PLY + 1];
  // Quiet moves by side to move and from-to squares.
  int16_t butterfly[2][4096];
  // Quiet moves by the piece-square of the move one or two plies before
  // (PIECE_SQUARES: a null move or none) and their own.
  int16_t continuation[PIECE_SQUARES + 1][PIECE_SQUARES];
  // Captures by piece-square and captured piece.
  int16_t capture_history[PIECE_SQUARES][8];
  // The reply that refuted the move of a piece-square last.
  Move counter_moves[PIECE_SQUARES + 1];
  ModernRootMove root_moves[MODERN_MOVES];
  int root_count;
  // Null moves are left out below this ply while a null move's cutoff is
  // verified.
  int null_move_min_ply;
  // The share of the soft limit this move may take, in hundredths: set
  // after each iteration by how settled its result is.
  int time_scale;
  // The evaluation's pawn structures, this thread's own.
  ModernPawnCache pawn_cache;
};

// The history index of move m played by the side to move of p.
inline int PieceSquareOf(const Position& p, Move m) {
  return ((p.white_to_move ? 0 : 6) + MovePiece(m) - 1) * 64 + MoveTo(m);
}

// Moves a history value towards the bound by bonus, less the nearer it is.
inline void AddHistory(int16_t& value, int bonus) {
  const int clamped = bonus > HISTORY_LIMIT ? HISTORY_LIMIT : bonus < -HISTORY_LIMIT ? -HISTORY_LIMIT : bonus;
  value = int16_t(value + clamped - value * (clamped < 0 ? -clamped : clamped) / HISTORY_LIMIT);
}
