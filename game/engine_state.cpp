// Whether a search sees lines arrive.
#include "game/engine_state.h"

#include "platform/platform.h"

bool InputNoticed(int front_end) {
  static const bool terminal = StandardInputIsTerminal();
  return front_end || terminal;
}
