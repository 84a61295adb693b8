// Iterative deepening and the root search: the search as the driver sees it.
#pragma once

#include "board/types.h"

constexpr int MAX_ITERATION_DEPTH = 19;

// Searches a copy of position by iterative deepening up to max_depth (the
// engine always passes 19; tests and tools may pass less). Returns the best
// move, or 0 when interrupted by input, pondering, or no legal move.
Move Iterate(const Position& position, int ponder, int max_depth = MAX_ITERATION_DEPTH);
int RootSearch(int depth);
void MarkRepetition(Position& position);
