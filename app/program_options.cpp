// Command-line options and the program's name. Under its own names without
// options the engine starts exactly as it always has; under the name "tarn"
// ("tarn.exe"), or with --extended, it runs the modern mode.
#include "app/program_options.h"

#include <cstdio>
#include <cstring>

#include "protocol/modern_session.h"
#include "protocol/version.h"

namespace {

// The program's file name without its folders, for the messages.
const char* ProgramName(const char* path) {
  if (!path || !*path) return "tarn";
  const char* name = path;
  for (const char* at = path; *at; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

// "tarn", "tarn.exe" in any letter case (Windows names are case-blind).
bool IsModernName(const char* name) {
  static const char kName[] = "tarn";
  for (int i = 0; i < 4; ++i) {
    if ((name[i] | 0x20) != kName[i]) return false;
  }
  const char* rest = name + 4;
  if (*rest == '\0') return true;
  return (rest[0] == '.' && (rest[1] | 0x20) == 'e' && (rest[2] | 0x20) == 'x' && (rest[3] | 0x20) == 'e' &&
          rest[4] == '\0');
}

void PrintUsage(const char* program) {
  printf("Usage: %s [--extended | --uci] [--help] [--version]\n", program);
  printf("Tarn %s, a chess engine for the xboard protocol, version 2, and UCI.\n", ENGINE_VERSION);
  printf("It reads commands on standard input and writes its answers on standard output.\n");
  printf("Started as \"tarn\" it speaks the protocols as today's front ends do (UCI after\n");
  printf("a first line \"uci\") and keeps log.txt and error.txt in the user's state\n");
  printf("folder; under its own name it keeps them in its working directory.\n\n");
  printf("  --extended  the modern mode under any name: no prompt in xboard mode, ping,\n");
  printf("              setboard, undo, remove, analyze, pause, options\n");
  printf("  --uci       the modern mode in UCI from the start, without a banner\n");
  printf("  --help      show this text and end\n");
  printf("  --version   show the version and end\n");
}

}  // namespace

int ReadProgramOptions(int argc, const char* const* argv, int* exit_status, StartMode* start) {
  const char* program = ProgramName(argc > 0 ? argv[0] : nullptr);
  int extended = argc > 0 && argv[0] && IsModernName(program);
  bool uci = false;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (strcmp(option, "--extended") == 0) {
      extended = 1;
    } else if (strcmp(option, "--uci") == 0) {
      extended = 1;
      uci = true;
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
  start->modern = extended != 0;
  start->uci_at_start = uci;
  *exit_status = 0;
  return 1;
}
