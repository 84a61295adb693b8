// The modern mode's settings that front ends show in their engine dialogs:
// one table of options, each with its kind, its range, the value it sets
// and the protocols that offer it, announced to xboard as "feature
// option=..." lines and to UCI front ends as "option name ..." lines.
#pragma once

enum class OptionKind { CHECK, SPIN, BUTTON };

// The protocols an option is offered in.
enum : unsigned { OFFERED_XBOARD = 1, OFFERED_UCI = 2, OFFERED_BOTH = 3 };

// A spin's high end that is the number of processors.
constexpr int PROCESSORS = -1;

struct EngineOption {
  const char* name;  // as the dialog shows it
  OptionKind kind;
  int initial, low, high;  // low and high: a spin's range (OptionHigh reads high)
  int* value;              // null for a button
  // Called after the value has changed (a button: when pressed); false when
  // it could not be taken, and the value is then put back. May be null.
  bool (*changed)();
  unsigned offered;
};

extern int resign_enabled;     // "Resign": the engine gives up lost games
extern int resign_threshold;   // "Resign threshold", centipawns
extern int log_files_enabled;  // "Log files": log.txt and error.txt written
extern int hash_megabytes;     // "Hash": the transposition table, MB
extern int search_threads;     // "Threads" (UCI), "cores" (xboard): threads per search
extern int ponder_allowed;     // "Ponder": the front end may ask to ponder
extern int multi_pv;           // "MultiPV": root moves reported with lines
extern int move_overhead_ms;   // "Move Overhead": time kept for the answer
extern int analyse_mode;       // "UCI_AnalyseMode"
extern int limit_strength;     // "UCI_LimitStrength" (UCI), "Limit Strength" (xboard)
extern int strength_elo;       // "UCI_Elo" (UCI), "Elo" (xboard): the level played when limited

// The high end of a spin's range: high, or the processor count.
int OptionHigh(const EngineOption& option);

// Sets the threads of the engine's searches (search_threads); false, with
// them as they were, when they cannot be had.
bool SetThreadCount(int count);

// The option of this name (letter case ignored) offered in the protocol, or null.
const EngineOption* FindOption(const char* name, unsigned protocol);

enum class SetResult { DONE, BAD_VALUE, FAILED };
// Sets an option from its text ("1", "true", "on" for a check; a button
// takes none); BAD_VALUE when the text is no value of the option, FAILED
// when the engine could not take it. Either way nothing changes then.
SetResult SetOption(const EngineOption& option, const char* text);

// Writes the options of a protocol: "feature option=..." lines for xboard,
// "option name ..." lines for UCI.
void AnnounceOptions(unsigned protocol);

// "memory N": sizes the hash tables to fit N MB together (the pawn table as
// it is, the transposition table the largest power of two in the rest);
// false, with the tables as they were, when the memory cannot be had.
bool SizeTablesForMemory(int megabytes);

// Every option back to its initial value (for tests).
void ResetOptions();
