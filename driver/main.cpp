// The engine program: its options, start-up and the command loop.
#include "driver/command_loop.h"
#include "driver/program_options.h"

int main(int argc, char** argv) {
  int status = 0;
  if (!ReadProgramOptions(argc, argv, &status)) return status;
  return RunEngine();
}
