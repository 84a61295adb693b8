// The program's command-line options: --extended, --help and --version.
#pragma once

// Reads the options. Returns 1 when the engine is to start (extended_mode
// then set as asked, and *uci_at_start after --uci); 0 when the program is
// to end at once with *exit_status: 0 after --help or --version, 2 after an
// unknown option.
int ReadProgramOptions(int argc, const char* const* argv, int* exit_status, bool* uci_at_start);
