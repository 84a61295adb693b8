// The engine's own clock: limits for one move and the charge afterwards.
#pragma once

#include <cstdint>

#include "search/search_limits.h"
#include "search/statistics.h"

// The engine's clock: the time left and the time control's increment, and
// the limits of the move being searched, which its search reads and its
// charge afterwards follows.
struct Clock {
  int time_left = 12000;  // centiseconds
  int increment = 0;      // seconds
  // Centiseconds of the increment beyond its whole seconds, with the sign
  // of `increment`; only the extended "level" sets it.
  int increment_fraction = 0;
  // Fixed time per move in centiseconds ("st"), 0 when the clock decides.
  int move_time_limit = 0;
  long search_start_ms = 0;
  unsigned long soft_limit = 0;     // centiseconds
  unsigned long hard_limit = 0;     // centiseconds
  uint32_t poll_interval = 100000;  // nodes between polls
  // Nodes to the next poll, carried from one search to the next.
  int64_t poll_countdown = 0;
  // Wall clock when the current search began (pondering and analysis
  // included), from which its thinking lines count their time.
  long thinking_start_ms = 0;
  // The engine's speed so far, which sets how often a search polls.
  SpeedEstimate speed;
};

// Starts the clock for the engine's move after game_ply plies of its game
// (the moves still to come are reckoned from them), and charges it. Each
// says what the clock holds then, for a person: not when a front end reads
// the output (front_end, as EngineOutput's).
void StartClock(Clock& clock, int game_ply, int front_end);
void StopClock(Clock& clock, int front_end);
// Centiseconds from the clock's start to now; safe across the 32-bit wrap.
unsigned long ElapsedCentiseconds(const Clock& clock);

// The same steps with the wall-clock reading given, so that the limits and
// the charge can be checked for any reading, the 32-bit wrap included.
void StartClockAt(Clock& clock, int game_ply, long now_ms, int front_end);
void StopClockAt(Clock& clock, long now_ms, int front_end);
// The modern modes' clock: the time for one move planned from the time
// left, the increment and the moves to the next time control, less the
// time the answer needs to reach the front end; a soft limit past which no
// new iteration begins and a hard one that ends the search.
struct ClockInput {
  int64_t time_ms;      // the engine's time left
  int64_t inc_ms;       // its increment per move
  int moves_to_go;      // moves to the next control; 0 for the rest of the game
  int overhead_ms;      // kept back for the answer's way to the front end
  int64_t movetime_ms;  // a fixed time for the move, 0 when the clock plans
};
struct ClockPlan {
  int64_t soft_ms;  // no new iteration begins past it
  int64_t hard_ms;  // the time the search never goes beyond
};
ClockPlan PlanMove(const ClockInput& input);
// A plan's clock in a search's own limits, started at now_ms: the soft and
// hard limits in centiseconds and a poll interval short enough for them at
// nps nodes per second. Writes no Clock.
void PlanLimits(SearchLimits& limits, const ClockPlan& plan, long now_ms, unsigned long nps);
// Starts the engine's clock with a plan: PlanLimits into the clock's
// figures, which its charge after the move reads. Writes no clock message.
void StartPlannedClock(Clock& clock, const ClockPlan& plan);

struct Game;
// The limits of the clock as it stands, for a search of the game up to
// max_depth (the game gives the side the engine plays and the keys before
// the root); pondering: without a time limit. The search's poll countdown
// starts from the clock's, and the engine's search stores what is left of
// it there again.
SearchLimits ClockLimits(const Clock& clock, const Game& game, int pondering, int max_depth);
