// The engine program: its options, the start-up of every layer, and the
// loop of the mode it runs in.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/program_options.h"
#include "game/clock.h"
#include "game/engine_tables.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "platform/platform.h"
#include "protocol/command_loop.h"
#include "protocol/input_queue.h"
#include "protocol/modern_session.h"
#include "protocol/uci_commands.h"
#include "protocol/version.h"

namespace {

// The modern mode keeps its files in the user's state folder, or writes
// none when there is no such folder.
void PlaceModernFiles(LogFiles& files) {
  char folder[1024];
  if (StateFolder(folder, sizeof folder)) {
    SetLogFolder(files, folder);
    KeepLogPerProcess(files);
  } else {
    SetLogFilesOn(files, false);
  }
}

int RunEngine(Engine& engine, InputQueue& input, const StartMode& start) {
  if (start.modern) PlaceModernFiles(engine.output.files);
  OpenLogFiles(engine.output.files);
  PlatformStartup();  // interrupt signal ignored, unbuffered standard input and output
  srand(unsigned(time(nullptr)));
  InitTablesAtStart();  // the transposition table allocated, its pages still to be brought in
  NewGame(engine.game);
  if (!start.modern) {
    printf("\nTarn %s by Ostvar, Netherlands.", ENGINE_VERSION);
    WarmUpTables(engine.search);
    return CommandLoop(engine);
  }
  if (start.uci_at_start) {
    StartInUci(engine);
  } else {
    printf("\nTarn %s by Ostvar, Netherlands.", ENGINE_VERSION);
  }
  // The tables are warmed while the loop waits for input, so that the
  // front end's first lines are answered at once.
  StartInputReader(input);
  return ModernLoop(engine, input);
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  StartMode start;
  if (!ReadProgramOptions(argc, argv, &status, &start)) return status;
  // Ended through exit, as a return from main would: the browser build
  // without threads returns from main at its first wait for input, long
  // before the session ends, and hears of the end only from exit.
  // The engine lives as long as the program: the browser build without
  // threads leaves main at its first wait for input and runs on after.
  static Engine engine;
  // The queue of the modern mode's input lines, which holds a burst of
  // long lines: made once, with the engine.
  static InputQueue input;
  std::exit(RunEngine(engine, input, start));
}
