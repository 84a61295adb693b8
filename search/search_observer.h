// How a search tells its caller what happens while it runs: a plain record
// of function pointers with the caller's context. Thinking lines, the poll
// for waiting input, internal errors, and the wall clock the stop test
// reads.
#pragma once

#include <cstdint>

#include "board/types.h"

// Why the root reports a line.
enum class ThinkingEvent {
  NEW_BEST,       // a root move searched to the end is the new best: the root line
  FAIL_HIGH,      // a root move beat the best on the null window: it alone, before its re-search
  TABLE_ANSWER,   // the table's exact entry answered the root: its move and the mark
  ITERATION_END,  // an iteration has ended: its score and line once more
};

struct ThinkingReport {
  int depth;         // the iteration's depth
  int score;         // centipawns for the side to move at the root
  int64_t nodes;     // nodes searched so far
  const Move* line;  // moves up to a 0 word; PV_HASH_MARK after it when an exact hit cut the line
  ThinkingEvent event;
  int multipv;          // the line's rank among the best root moves, from 1
  int selective_depth;  // the deepest ply the reporting thread has reached
};

struct SearchObserver {
  void* context;
  void (*thinking)(void* context, const ThinkingReport& report);
  // Asked at each poll the clock lets pass: non-zero ends the search.
  int (*input_waiting)(void* context);
  void (*error)(void* context, const char* message);
  // Milliseconds, truncated to a signed 32-bit value.
  long (*wall_clock_ms)(void* context);
  // The root move searched next at depth, numbered from 1; may be null.
  void (*root_move)(void* context, int depth, Move move, int number);
};
