// The threads of the engine's searches: the helpers that search beside a
// search of the modern modes (1 thread by default, and always in the
// default programs), each with a record and a pawn table of its own,
// allocated when the count is set and kept waiting between searches.
#pragma once

#include "search/iterate.h"

// Makes the engine's searches run on count threads, 1 (the search alone) up
// to what the helpers' group holds; the callers keep count within the
// processors. Helpers are allocated and started, or ended and freed, here,
// between searches. false, with the threads as they were, when memory or a
// thread cannot be had.
bool SetSearchThreads(int count);
// The threads the engine's searches run on.
int SearchThreads();

// Iterate on t, with the helpers searching the same root beside it until
// t's search ends; returns once they have all stopped, the result's
// all_nodes counting theirs.
SearchResult IterateWithHelpers(SearchThread& t, const Position& position, const uint64_t* history,
                                const SearchLimits& limits, const SearchObserver& observer);

// Holds the helpers of the running search at their next poll (the search
// is paused), or lets them go on.
void HoldHelpers(bool held);
