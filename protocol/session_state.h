// The modern session's state between lines: the search a line arrives in,
// how the running search is asked to end, the refused position, what the
// engine's searches said of its chances (its draw and resign decisions),
// the analysis under way, and the prompt; and what each dialect keeps of
// its own (xboard's time control and depth limit, UCI's pondering plan).
#pragma once

#include <cstdint>

#include "board/types.h"
#include "game/clock.h"
#include "protocol/command_table.h"
#include "search/search_thread.h"

// How the running search is asked to end, and what ended the last one.
struct EndRequests {
  int stop_requested = 0;      // a handler asked for the end at the next poll
  int move_now_requested = 0;  // and for the best move found so far as the answer
  // The state of the search that the line now first in the queue ended:
  // that line is handled as that state's row says, not as an idle one.
  SearchState stopped_state = SearchState::IDLE;
};

// What the engine's own searches of this game said of its chances, which
// its answers to a draw offer and its resignation follow.
struct Outlook {
  // The last searches that scored at or below the resignation threshold,
  // one after the other.
  int lost_searches = 0;
  // The score of the engine's last own search, from its side.
  int last_score = 0;
  bool score_known = false;
};

// The analysis: the position it is on, and whether it still has to search.
struct Analysis {
  uint64_t key = 0;
  int ply = 0;
  int key_count = 0;
  long start_ms = 0;
  int wanted = 0;
};

struct SessionState {
  SearchState search_state = SearchState::IDLE;  // the search running while a line arrives
  // The refused "setboard" state: until the next "new" or accepted
  // "setboard" there is no position to play on.
  int position_refused = 0;
  // No prompt before each line: a front end has said "xboard" or "uci".
  int prompt_hidden = 0;
  int post_thinking = 1;  // "post" / "nopost": thinking lines on or off
  // The search has ended by itself and is held until a line ends it.
  int held = 0;
  EndRequests ending;
  Outlook outlook;
  Analysis analysis;
  // The game's seed for a playing level's choices: new with every game, so
  // that games from one opening go their own ways.
  uint64_t level_seed = 0;
  uint64_t games = 0;
};

// What xboard's commands keep between lines.
struct XboardState {
  // The depth limit before the first "sd" (19, or a test's lower one),
  // which "new" brings back; -1 while no "sd" is in force.
  int depth_before_sd = -1;
  // The time control's base, in centiseconds, which "new" puts on the
  // clock, and its moves per session (0: the base is for the whole game).
  int level_base = 12000;
  int level_moves = 0;
  // The last thinking line shown was a root move's fail-high: if its
  // re-search does not confirm it, the iteration's end is shown, so the
  // front end's last line names the move the engine plays.
  bool fail_high_shown = false;
};

// What "ponderhit" does to the running "go ponder": the clock's plan it
// takes up, or none ("go ponder infinite" goes on until "stop").
struct PonderPlan {
  ClockPlan plan = {};
  bool timed = false;
  bool infinite = false;
  bool hit = false;  // the pondering search became the engine's own
};

constexpr size_t THINKING_INFO_SIZE = 512;

// What a search's info lines have shown: the last exact first line, which
// is written once more, with the final figures, right before "bestmove",
// and the last line sent, which the end of an iteration does not repeat.
struct ShownLines {
  int depth;
  int score;
  Move line[PV_LENGTH];
  char info[THINKING_INFO_SIZE];
};

// What UCI's commands keep between lines.
struct UciState {
  int debug_on = 0;  // "debug on": the options set are confirmed
  PonderPlan pondering;
  ShownLines shown = {};
};
