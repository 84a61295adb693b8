// The engine program: its options, start-up and the command loop.
#include <cstdlib>

#include "protocol/command_loop.h"
#include "app/program_options.h"

int main(int argc, char** argv) {
  int status = 0;
  if (!ReadProgramOptions(argc, argv, &status)) return status;
  // Ended through exit, as a return from main would: the browser build
  // without threads returns from main at its first wait for input, long
  // before the session ends, and hears of the end only from exit.
  std::exit(RunEngine());
}
