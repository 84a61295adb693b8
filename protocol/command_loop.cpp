// Start-up and the default mode's command loop: reading lines, the endings
// of the handled lines, and the engine's turn they lead to. The modern mode
// runs its own loop over a queue of lines (modern_session.cpp).
#include "protocol/command_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/new_game.h"
#include "game/clock.h"
#include "protocol/default_commands.h"
#include "game/engine_state.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "protocol/input_queue.h"
#include "game/log_files.h"
#include "protocol/modern_session.h"
#include "platform/platform.h"
#include "protocol/uci_commands.h"
#include "protocol/version.h"
#include "movegen/tables.h"

namespace {

// The six blanks of the C locale, cut from the end of every line.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The modern mode keeps its files in the user's state folder, or writes
// none when there is no such folder.
void PlaceModernFiles() {
  char folder[1024];
  if (StateFolder(folder, sizeof folder)) {
    SetLogFolder(folder);
  } else {
    SetLogFilesOn(false);
  }
}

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

void FinishCommand(Ending ending) {
  switch (ending) {
    case Ending::NEXT:
      search_pending = 0;
      break;
    case Ending::RESUME:
      if (search_pending) EngineTurn();
      break;
    case Ending::THINK:
      EngineTurn();
      break;
  }
}

int CommandLoop() {
  char line[LINE_BUFFER_SIZE];
  for (;;) {
    if (quit_requested) break;
    printf("\n> ");
    if (!ReadCommandLine(line)) {
      // End of input ends the engine as "quit" does.
      CloseLogFile();
      break;
    }
    const Ending ending = HandleLine(line);
    if (quit_requested) continue;
    FinishCommand(ending);
  }
  CloseErrorFile();
  return 0;
}

int RunEngine() {
  if (extended_mode) PlaceModernFiles();
  OpenLogFiles();
  PlatformStartup();  // interrupt signal ignored, unbuffered standard input and output
  srand(unsigned(time(nullptr)));
  InitTablesAtStart();  // the hash tables are still zero: static storage
  time_left = 12000;
  increment = 0;
  NewGame();
  StartGameRecord();
  if (!extended_mode) {
    printf("\nTarn %s by Ostvar, Netherlands.", ENGINE_VERSION);
    WarmUpTables();
    return CommandLoop();
  }
  if (start_in_uci) {
    StartInUci();
  } else {
    printf("\nTarn %s by Ostvar, Netherlands.", ENGINE_VERSION);
  }
  // The tables are warmed while the loop waits for input, so that the
  // front end's first lines are answered at once.
  StartInputReader();
  return ModernLoop();
}
