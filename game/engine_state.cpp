// The engine's mode flags and whether a search sees lines arrive.
#include "game/engine_state.h"

#include "platform/platform.h"
#include "search/search_limits.h"

int front_end = 0;
int ponder_enabled = 0;
int auto_display = 0;
int search_pending = 0;
int search_depth_limit = MAX_ITERATION_DEPTH;
int analyze_mode = 0;

bool InputNoticed() {
  static const bool terminal = StandardInputIsTerminal();
  return front_end || terminal;
}
