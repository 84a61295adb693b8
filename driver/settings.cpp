// The modern mode's options and their announcement.
#include "driver/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/game_record.h"
#include "driver/log_files.h"
#include "eval/evaluate.h"
#include "search/hash_table.h"

// These starting values repeat the initial column of OPTIONS, which ResetOptions restores; change
// both together.
int resign_enabled = 0;
int resign_threshold = 800;
int log_files_enabled = 1;

namespace {

// Turning the files on starts the log with the moves of the game so far.
void LogFilesChanged() {
  // SetOption stores the new value before calling this, so log_files_enabled already holds the new
  // state.
  SetLogFilesOn(log_files_enabled != 0);
  if (log_files_enabled) {
    OpenLogFiles();
    RewriteLogFile();
  }
}

const EngineOption OPTIONS[] = {
    // name               kind                initial low  high   value              changed
    {"Resign",            OptionKind::CHECK,  0,      0,   1,     &resign_enabled,    nullptr},
    {"Resign threshold",  OptionKind::SPIN,   800,    100, 10000, &resign_threshold,  nullptr},
    {"Log files",         OptionKind::CHECK,  1,      0,   1,     &log_files_enabled, LogFilesChanged},
};

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    // The casts matter because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  // The loop stops at the end of the shorter string, so "Log" against "Log files" compares the
  // terminator with a space and fails.
  return *a == *b;
}

// A whole number, optionally signed, and nothing after it.
bool ReadWhole(const char* text, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, 10);
  // No digits leaves end at text, and "12x" leaves it at the x; both are refused.
  return end != text && *end == '\0';
}

}  // namespace

const EngineOption* FindOption(const char* name) {
  for (const EngineOption& option : OPTIONS) {
    if (SameName(option.name, name)) return &option;
  }
  return nullptr;
}

bool SetOption(const EngineOption& option, const char* text) {
  int value;
  if (option.kind == OptionKind::CHECK) {
    if (SameName(text, "1") || SameName(text, "true") || SameName(text, "on")) {
      value = 1;
    } else if (SameName(text, "0") || SameName(text, "false") || SameName(text, "off")) {
      value = 0;
    } else {
      return false;
    }
  } else {
    long number;
    // The range is checked while the number is still a long; strtol clamps an overflowing number
    // to the limits of long, which lie outside the range too.
    if (!ReadWhole(text, &number) || number < option.low || number > option.high) return false;
    value = int(number);
  }
  // Compared before the store, so setting "Log files" to 1 again does not reopen and rewrite the
  // log.
  const bool changed = *option.value != value;
  *option.value = value;
  if (changed && option.changed) option.changed();
  return true;
}

void AnnounceOptions() {
  for (const EngineOption& option : OPTIONS) {
    if (option.kind == OptionKind::CHECK) {
      printf("feature option=\"%s -check %d\"\n", option.name, *option.value);
    } else {
      printf("feature option=\"%s -spin %d %d %d\"\n", option.name, *option.value, option.low, option.high);
    }
  }
}

int memory_megabytes = 72;

bool SizeTablesForMemory(int megabytes) {
  // The pawn table keeps its size; the transposition table takes the rest.
  constexpr int PAWN_TABLE_MEGABYTES = int(sizeof(pawn_hash_table) >> 20);
  const int rest = megabytes - PAWN_TABLE_MEGABYTES;
  // The floor of 1 keeps a small request from turning negative and becoming a huge unsigned size.
  if (!SetHashTableSize(uint64_t(rest > 1 ? rest : 1))) return false;
  // Reached only on success, so a failed request leaves the previous figure.
  memory_megabytes = megabytes;
  return true;
}

void ResetOptions() {
  // Stores the values directly and does not call the changed handlers.
  for (const EngineOption& option : OPTIONS) *option.value = option.initial;
}
