// The protocol's thinking line, written from a search's report: depth,
// score, time, nodes and the line of moves, in the form the caller asks for.
#pragma once

#include <cstddef>

#include "search/search_observer.h"

// How a thinking line is written; all zero is the engine's own form.
struct ThinkingStyle {
  // Mate scores as 100000 + N moves to mate, -100000 - N when mated (the
  // form today's front ends read); otherwise the search's centipawns.
  int mate_in_moves;
  // Castling as the king's move (e1g1); otherwise O-O and O-O-O.
  int castling_as_king_move;
  // Moves only: no " !" after a line an exact table hit cut short (front
  // ends that read every word as a move).
  int moves_only;
};

// Enough for the head and the longest line.
constexpr size_t THINKING_LINE_SIZE = 288;

// Writes "  depth score time nodes" and a blank and the text of each move
// of the line, then " !" when an exact table hit cut the line short; no
// newline. time is the figure for the time field (centiseconds, or 0).
// Returns buffer (THINKING_LINE_SIZE characters).
char* FormatThinkingLine(const ThinkingReport& report, const ThinkingStyle& style, long time, char* buffer);
