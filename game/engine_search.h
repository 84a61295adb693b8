// The engine's own searches: the search record they run in, on the clock's
// limits, reporting to the protocol (thinking lines in xboard's or UCI's
// form, the input poll, the error reporter), and the report after each.
#pragma once

#include <memory>

#include "game/clock.h"
#include "game/engine_voice.h"
#include "game/search_threads.h"
#include "search/iterate.h"

// The engine's searches: the record of the thread that decides (allocated
// with the engine, never while searching), its helpers, the limits of the
// search running now and the reply the last search expects.
struct EngineSearches {
  EngineSearches();
  ~EngineSearches();
  EngineSearches(const EngineSearches&) = delete;
  EngineSearches& operator=(const EngineSearches&) = delete;
  // The record of the thread that decides, the helpers' records are theirs;
  // its pawn table is allocated with it (pawn_block) on large pages, its
  // pages brought in by the warm-up.
  std::unique_ptr<SearchThread> thread;
  void* pawn_block = nullptr;
  HelperPool helpers;
  // The limits of the search running now: EngineSearch's own copy, which
  // the lines answered during the search may change; outside a search,
  // none.
  SearchLimits* running = nullptr;
  SearchLimits no_search_running = {};
  // The reply expected after the engine's last move (the second move of
  // its line), 0 if none; set by every search, kept for pondering and hints.
  Move ponder_move = 0;
  // Where the searches speak: the engine's voice in use and its files.
  EngineOutput* output = nullptr;
};

// Searches position for the engine within the limits its caller built (the
// clock's, from ClockLimits, and what the protocol adds to them), then
// writes what follows a search, and returns the search's result. Its move
// is 0 when the search was ended by waiting input, pondered, or found no
// legal move.
// The search goes on with the clock's poll countdown and leaves what is
// left of it there.
SearchResult EngineSearch(EngineSearches& searches, Clock& clock, const Position& position,
                          SearchLimits limits);

// The nodes of the engine's search so far (or of its last), its helpers'
// included.
int64_t EngineSearchNodes(const EngineSearches& searches);
// The limits of the search running now, for the lines that change them
// while it runs ("ponderhit", "pause"): the copy the search reads.
SearchLimits& RunningLimits(EngineSearches& searches);
// The running search on the clock of a plan from now on (a pondering search
// taken up), polling as often as nps nodes per second need.
void RestartRunningClock(EngineSearches& searches, const ClockPlan& plan, unsigned long nps);

// The observer of the engine's searches, for tools that run searches of
// their own: thinking lines on standard output in the protocol's form, the
// input test, the error reporter and the wall clock.
const SearchObserver& EngineObserver();

// The engine's search state as at start-up, for tests that run many
// sessions in one process.
void ResetEngineSearch(EngineSearches& searches);
