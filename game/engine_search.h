// The engine's own searches: the search record they run in, on the clock's
// limits, reporting to the protocol (thinking lines in xboard's or UCI's
// form, the input poll, the error reporter), and the report after each.
#pragma once

#include "search/iterate.h"

// The reply expected after the engine's last move (the second move of its
// line), 0 if none; set by every search, kept for pondering and hints.
extern Move ponder_move;
// The result of the engine's last search.
extern SearchResult last_search;

// Searches position for the engine up to search_depth_limit, on the clock's
// limits or, pondering, without a time limit; then writes what follows a
// search. Returns the best move: 0 when ended by waiting input, pondering,
// or with no legal move.
Move EngineSearch(const Position& position, int pondering);

// What the modern mode asks of the next searches beyond the clock and the
// depth: its clock's rule, a node limit, the root moves allowed.
struct SearchExtras {
  int soft_ends_iterations;
  int64_t node_limit;
  int root_move_count;
  const Move* root_moves;
  int multi_pv;
};
void SetSearchExtras(const SearchExtras& extras);

// The record of the engine's search, for what a line answered during it
// shows (the depth, the root move).
const SearchThread& EngineThread();
// The nodes of the engine's search so far (or of its last), its helpers'
// included.
int64_t EngineSearchNodes();
// The limits of the search running now, for the lines that change them
// while it runs ("ponderhit", "pause").
SearchLimits& RunningLimits();
// The running search's clock taken from the clock's figures again, as
// started now, and on the clock from now on (a pondering search taken up).
void RestartRunningClock();

// The observer of the engine's searches, for tools that run searches of
// their own: thinking lines on standard output in the protocol's form, the
// input test, the error reporter and the wall clock.
const SearchObserver& EngineObserver();

// The engine's search state as at start-up, for tests that run many
// sessions in one process.
void ResetEngineSearch();
