// The engine program: its options, start-up and the command loop.
#include "protocol/command_loop.h"
#include "app/program_options.h"

int main(int argc, char** argv) {
  int status = 0;
  if (!ReadProgramOptions(argc, argv, &status)) return status;
  return RunEngine();
}
