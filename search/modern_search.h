// The modern style's search: iterative deepening with aspiration windows
// over a selective principal-variation search (reductions, pruning, null
// move, singular extensions) and a quiescence search that answers checks.
#pragma once

#include "search/root_moves.h"
#include "search/search_result.h"

// Iterate for limits.style MODERN: the same contract, with the modern
// style's depth limit (MODERN_MAX_ITERATION_DEPTH).
SearchResult ModernIterate(SearchThread& t, const Position& position, const uint64_t* history,
                           const SearchLimits& limits, const SearchObserver& observer);
