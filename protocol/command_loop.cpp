// The default mode's command loop: reading lines, the endings of the
// handled lines, and the engine's turn they lead to. The modern mode runs
// its own loop over a queue of lines (modern_session.cpp).
#include "protocol/command_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "game/clock.h"
#include "game/engine_state.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "platform/platform.h"
#include "protocol/default_commands.h"
#include "protocol/input_queue.h"
#include "protocol/modern_session.h"
#include "protocol/uci_commands.h"
#include "protocol/version.h"

namespace {

// The six blanks of the C locale, cut from the end of every line.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

void TrimLine(char* line) {
  size_t length = strlen(line);
  while (length > 0 && IsBlank(line[length - 1])) line[--length] = '\0';
}

int ReadCommandLine(char* line) {
  if (!fgets(line, LINE_BUFFER_SIZE, stdin)) {
    line[0] = '\0';
    return 0;
  }
  TrimLine(line);
  return 1;
}

void FinishCommand(Engine& engine, Ending ending) {
  switch (ending) {
    case Ending::NEXT:
      engine.game.modes.search_pending = 0;
      break;
    case Ending::RESUME:
      if (engine.game.modes.search_pending)
        EngineTurn(engine.search, engine.clock, engine.game, engine.output);
      break;
    case Ending::THINK:
      EngineTurn(engine.search, engine.clock, engine.game, engine.output);
      break;
  }
}

int CommandLoop(Engine& engine) {
  char line[LINE_BUFFER_SIZE];
  for (;;) {
    if (engine.quit_requested) break;
    printf("\n> ");
    if (!ReadCommandLine(line)) {
      // End of input ends the engine as "quit" does.
      CloseLogFile(engine.output.files);
      break;
    }
    const Ending ending = HandleLine(engine, line);
    if (engine.quit_requested) continue;
    FinishCommand(engine, ending);
  }
  CloseErrorFile(engine.output.files);
  return 0;
}
