// The modern mode's settings that front ends show in their engine dialogs:
// one table of options, each with its kind, its range and the value it
// sets, announced to xboard as "feature option=..." lines.
#pragma once

enum class OptionKind { CHECK, SPIN };

struct EngineOption {
  const char* name;  // as the dialog shows it
  OptionKind kind;
  int initial, low, high;  // low and high: a spin's range
  int* value;
  void (*changed)();  // called after the value has changed; may be null
};

extern int resign_enabled;    // "Resign": the engine gives up lost games
extern int resign_threshold;  // "Resign threshold", centipawns
extern int log_files_enabled;  // "Log files": log.txt and error.txt written

// The option of this name (letter case ignored), or null.
const EngineOption* FindOption(const char* name);

// Sets an option from its text ("1", "true", "on" for a check); returns
// false, changing nothing, when the text is no value of the option.
bool SetOption(const EngineOption& option, const char* text);

// Writes one "feature option=..." line for every option.
void AnnounceOptions();

// "memory N": sizes the hash tables to fit N MB together (the pawn table as
// it is, the transposition table the largest power of two in the rest);
// false, with the tables as they were, when the memory cannot be had.
bool SizeTablesForMemory(int megabytes);
extern int memory_megabytes;

// Every option back to its initial value (for tests).
void ResetOptions();
