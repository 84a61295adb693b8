// The driver's mode flags.
#include "game/engine_state.h"

#include "search/search_limits.h"

int xboard_mode = 0;
int ponder_enabled = 0;
int auto_display = 0;
int search_pending = 0;
int quit_requested = 0;
int search_depth_limit = MAX_ITERATION_DEPTH;
