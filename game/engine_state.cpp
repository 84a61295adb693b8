// Whether the engine's output faces a front end and a search sees lines
// arrive.
#include "game/engine_state.h"

#include "platform/platform.h"

int front_end = 0;

bool InputNoticed() {
  static const bool terminal = StandardInputIsTerminal();
  return front_end || terminal;
}
