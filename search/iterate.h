// Iterative deepening and the root search: the search as the driver sees it.
#pragma once

#include "board/types.h"
#include "search/root_moves.h"
#include "search/search_result.h"
#include "search/search_thread.h"

// Searches a copy of position in t by iterative deepening under limits (up
// to limits.max_depth), reporting to observer. history holds the keys the
// position's repetition_start and repetition_end index (the game's); the
// search appends to a copy of its own. Nothing is printed here: the caller
// reports the end of the search from the result.
SearchResult Iterate(SearchThread& t, const Position& position, const uint64_t* history,
                     const SearchLimits& limits, const SearchObserver& observer);
int RootSearch(SearchThread& t, int depth);
