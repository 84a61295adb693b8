// Command-line options. Without any, the engine starts exactly as it always
// has; --extended switches on the protocol of today's front ends.
#include "driver/program_options.h"

#include <cstdio>
#include <cstring>

#include "driver/extended_protocol.h"
#include "driver/version.h"

namespace {

// The program's file name without its folders, for the messages.
const char* ProgramName(const char* path) {
  // An argc of 0 arrives here as null, and argv[0] may also be empty; both fall back to a fixed
  // name so the messages still have one.
  if (!path || !*path) return "tarn";
  const char* name = path;
  for (const char* at = path; *at; ++at) {
    // Both separators count, so "C:\games/tarn" yields "tarn"; a path without any is returned
    // whole.
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

void PrintUsage(const char* program) {
  printf("Usage: %s [--extended] [--help] [--version]\n", program);
  printf("Tarn %s, a chess engine for the xboard protocol, version 2.\n", ENGINE_VERSION);
  printf("It reads commands on standard input and writes its answers on standard output,\n");
  printf("and keeps log.txt and error.txt in its working directory.\n\n");
  printf("  --extended  the protocol as today's front ends speak it: no prompt in xboard\n");
  printf("              mode, ping, setboard, undo, remove, analyze, ?, st, sd, hint\n");
  printf("  --help      show this text and end\n");
  printf("  --version   show the version and end\n");
}

}  // namespace

// Returns 1 when the engine should start and 0 when the program should end with *exit_status.
int ReadProgramOptions(int argc, const char* const* argv, int* exit_status) {
  const char* program = ProgramName(argc > 0 ? argv[0] : nullptr);
  // Kept local until every argument has been accepted, so "--extended --bogus" ends without
  // touching extended_mode.
  int extended = 0;
  // Arguments are taken left to right and the first one that ends the run decides: "--help
  // --bogus" gives status 0, "--bogus --help" gives 2.
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (strcmp(option, "--extended") == 0) {
      extended = 1;
    } else if (strcmp(option, "--help") == 0 || strcmp(option, "-h") == 0) {
      PrintUsage(program);
      *exit_status = 0;
      return 0;
    } else if (strcmp(option, "--version") == 0) {
      printf("Tarn %s\n", ENGINE_VERSION);
      *exit_status = 0;
      return 0;
    } else {
      fprintf(stderr, "%s: unknown option '%s'; see '%s --help'\n", program, option, program);
      *exit_status = 2;
      return 0;
    }
  }
  extended_mode = extended;
  *exit_status = 0;
  return 1;
}
