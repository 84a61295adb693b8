// The program's command-line options: --extended, --help and --version.
#pragma once

// How the engine is to start.
struct StartMode {
  bool modern = false;        // the modern mode: named "tarn", --extended or --uci
  bool uci_at_start = false;  // --uci: UCI from the start, without a banner
};

// Reads the options. Returns 1 when the engine is to start (*start then
// says how); 0 when the program is to end at once with *exit_status: 0
// after --help or --version, 2 after an unknown option.
int ReadProgramOptions(int argc, const char* const* argv, int* exit_status, StartMode* start);
