// The modern mode's settings that front ends show in their engine dialogs:
// their values, one record the engine owns, and one table of options, each
// with its kind, its range, the field of the record it sets and the
// protocols that offer it, announced to xboard as "feature option=..."
// lines and to UCI front ends as "option name ..." lines.
#pragma once

#include "search/strength_level.h"

struct Engine;

// The settings' values; a new record holds each option's initial value.
struct Settings {
  int resign_enabled = 0;                // "Resign": the engine gives up lost games
  int resign_threshold = 800;            // "Resign threshold", centipawns
  int log_files_enabled = 1;             // "Log files": log.txt and error.txt written
  int hash_megabytes = 64;               // "Hash": the transposition table, MB
  int search_threads = 1;                // "Threads" (UCI), "cores" (xboard): threads per search
  int ponder_allowed = 0;                // "Ponder": the front end may ask to ponder
  int multi_pv = 1;                      // "MultiPV": root moves reported with lines
  int move_overhead_ms = 30;             // "Move Overhead": time kept for the answer
  int analyse_mode = 0;                  // "UCI_AnalyseMode"
  int limit_strength = 0;                // "UCI_LimitStrength" (UCI), "Limit Strength" (xboard)
  int strength_elo = FULL_STRENGTH_ELO;  // "UCI_Elo" (UCI), "Elo" (xboard): the level played when limited
};

enum class OptionKind { CHECK, SPIN, BUTTON };

// The protocols an option is offered in.
enum : unsigned { OFFERED_XBOARD = 1, OFFERED_UCI = 2, OFFERED_BOTH = 3 };

// A spin's high end that is the number of processors.
constexpr int PROCESSORS = -1;

struct EngineOption {
  const char* name;  // as the dialog shows it
  OptionKind kind;
  int low, high;         // a spin's range (OptionHigh reads high)
  int Settings::*value;  // the field it sets; null for a button
  // Called with the engine after the value has changed in its settings (a
  // button: when pressed); false when it could not be taken, and the value
  // is then put back. May be null.
  bool (*changed)(Engine&);
  unsigned offered;
};

// The option's value in the settings (0 for a button).
int OptionValue(const Settings& settings, const EngineOption& option);

// The high end of a spin's range: high, or the processor count.
int OptionHigh(const EngineOption& option);

// Sets the threads of the engine's searches (search_threads); false, with
// them as they were, when they cannot be had.
bool SetThreadCount(Engine& engine, int count);

// The option of this name (letter case ignored) offered in the protocol, or null.
const EngineOption* FindOption(const char* name, unsigned protocol);

enum class SetResult { DONE, BAD_VALUE, FAILED };
// Sets an option from its text ("1", "true", "on" for a check; a button
// takes none); BAD_VALUE when the text is no value of the option, FAILED
// when the engine could not take it. Either way nothing changes then. The
// value goes into the engine's settings, and what it changes is done on
// the engine's records.
SetResult SetOption(Engine& engine, const EngineOption& option, const char* text);

// Writes the options of a protocol with their values in the settings:
// "feature option=..." lines for xboard, "option name ..." lines for UCI.
void AnnounceOptions(const Settings& settings, unsigned protocol);

// "memory N": sizes the hash tables to fit N MB together (the pawn table as
// it is, the transposition table the largest power of two in the rest);
// false, with the tables as they were, when the memory cannot be had.
bool SizeTablesForMemory(int megabytes);
