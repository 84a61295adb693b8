// What the caller decides about one search: the clock figures the stop test
// weighs, the poll period, the depth limit, pondering, the side the engine
// plays, the search style and the game's keys before the root; and the centiseconds between two readings of
// the millisecond clock.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/strength_level.h"

constexpr int MAX_ITERATION_DEPTH = 19;

// Which search runs: the engine's original one, or the selective search of
// the modern mode (search/modern_search.h), which has depth and ply limits of
// its own. Zero-initialised limits choose the original.
enum class SearchStyle : int { CLASSIC = 0, MODERN = 1 };
// The deepest iteration of the modern style.
constexpr int MODERN_MAX_ITERATION_DEPTH = 63;

struct SearchLimits {
  long start_ms;             // wall clock when the move's clock started (signed 32-bit ms)
  unsigned long soft_limit;  // centiseconds the engine means to spend
  unsigned long hard_limit;  // centiseconds never searched beyond
  int time_left;             // centiseconds on the engine's clock
  uint32_t poll_interval;    // nodes between two polls
  int64_t poll_countdown;    // nodes before the first poll
  int max_depth;             // deepest iteration, at most MAX_ITERATION_DEPTH
  // On the opponent's time or analysing: the clock never stops the search,
  // it returns no move and a root without moves is no error.
  int pondering;
  int engine_side;  // WHITE or BLACK: its draws score -DRAW_SCORE
  // The modern clock: past the soft limit no new iteration begins, and only
  // the hard limit ends an iteration; otherwise the rule of the stop test.
  int soft_ends_iterations;
  int64_t node_limit;   // nodes the search may visit, looked at each poll; 0: none
  int root_move_count;  // the root moves it may play ("searchmoves"); 0: all
  const Move* root_moves;
  // The best root moves searched each with a line of its own (MultiPV); 0
  // and 1: the one best move, as the search always looks for it.
  int multi_pv;
  SearchStyle style;
  // A playing level below full strength (the modern style): the root line
  // played is the level's choice among the last complete iteration's lines.
  StrengthLevel level;
  // The game's keys before the root (its stretch from repetition_start),
  // which the engine's searches copy into their thread's record for the
  // draw test; the search itself is handed them with the root.
  const uint64_t* key_history;
};

// Centiseconds between two wall-clock readings taken as signed 32-bit
// values; the difference is taken modulo 2^32, so a wrap in between does
// not matter.
inline unsigned long CentisecondsBetween(long start_ms, long now_ms) {
  const uint32_t start = static_cast<uint32_t>(start_ms);
  const uint32_t now = static_cast<uint32_t>(now_ms);
  return static_cast<unsigned long>((now - start) / 10u);
}
