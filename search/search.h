// The recursive principal-variation alpha-beta search below the root.
#pragma once

#include "search/search_thread.h"

int Search(SearchThread& t, int ply, int end, int alpha, int beta, int null_ok, int scout);
