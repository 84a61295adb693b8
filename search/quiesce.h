// Capture-only quiescence search with stand pat and exchange filtering.
#pragma once

#include "search/search_thread.h"

int Quiesce(SearchThread& t, int ply, int alpha, int beta);
