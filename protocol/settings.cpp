// The modern mode's options and their announcement.
#include "protocol/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "eval/evaluate.h"
#include "game/game_record.h"
#include "game/hash_file.h"
#include "game/log_files.h"
#include "game/search_threads.h"
#include "platform/platform.h"
#include "protocol/engine.h"
#include "search/hash_table.h"
#include "search/strength_level.h"

namespace {

// The table's size a 32-bit program can still find room for.
constexpr int MOST_HASH_MEGABYTES = sizeof(void*) >= 8 ? 65536 : 1024;

// Turning the files on starts the log with the moves of the game so far.
bool LogFilesChanged(Engine& engine) {
  // The field already holds the new value here, since SetOption stores it before it calls the
  // handler.
  const Settings& settings = engine.settings;
  SetLogFilesOn(engine.output.files, settings.log_files_enabled != 0);
  if (settings.log_files_enabled) {
    // The files are opened before the rewrite, which then puts the game's earlier moves in the
    // log. Turning the option off skips both steps.
    OpenLogFiles(engine.output.files);
    RewriteLogFile(engine.game, engine.output.files);
  }
  return true;
}

// Takes its size from the settings, not from an argument, so the new value must be stored first. A
// zero from the resize becomes false, on which SetOption puts the old number back.
bool HashChanged(Engine& engine) { return SetHashTableSize(uint64_t(engine.settings.hash_megabytes)) != 0; }

// Shared by the "Threads" row and SetThreadCount; both store the count before calling it and
// restore it on false.
bool ThreadsChanged(Engine& engine) {
  return SetSearchThreads(engine.search.helpers, engine.settings.search_threads);
}

bool ClearHash(Engine&) {
  ClearHashTable();
  return true;
}

// The row order is the order of announcement. A button's row must have a handler, because
// SetOption calls it without a null test, and a check or spin must have a field. Two rows may set
// one field, as the level's do, so a value set under one protocol's name is also the other's.
const EngineOption OPTIONS[] = {
    // name, kind, low, high, the field it sets, called on a change, offered
    {"Resign", OptionKind::CHECK, 0, 1, &Settings::resign_enabled, nullptr, OFFERED_XBOARD},
    {"Resign threshold", OptionKind::SPIN, 100, 10000, &Settings::resign_threshold, nullptr, OFFERED_XBOARD},
    {"Hash", OptionKind::SPIN, 1, MOST_HASH_MEGABYTES, &Settings::hash_megabytes, HashChanged, OFFERED_UCI},
    {"Threads", OptionKind::SPIN, 1, PROCESSORS, &Settings::search_threads, ThreadsChanged, OFFERED_UCI},
    {"Clear Hash", OptionKind::BUTTON, 0, 0, nullptr, ClearHash, OFFERED_UCI},
    {"Ponder", OptionKind::CHECK, 0, 1, &Settings::ponder_allowed, nullptr, OFFERED_UCI},
    {"MultiPV", OptionKind::SPIN, 1, 64, &Settings::multi_pv, nullptr, OFFERED_UCI},
    {"Move Overhead", OptionKind::SPIN, 0, 5000, &Settings::move_overhead_ms, nullptr, OFFERED_BOTH},
    {"UCI_AnalyseMode", OptionKind::CHECK, 0, 1, &Settings::analyse_mode, nullptr, OFFERED_UCI},
    {"Log files", OptionKind::CHECK, 0, 1, &Settings::log_files_enabled, LogFilesChanged, OFFERED_BOTH},
    // A playing level: the same two values under each protocol's names.
    {"UCI_LimitStrength", OptionKind::CHECK, 0, 1, &Settings::limit_strength, nullptr, OFFERED_UCI},
    {"UCI_Elo", OptionKind::SPIN, LOWEST_LEVEL_ELO, FULL_STRENGTH_ELO, &Settings::strength_elo, nullptr,
     OFFERED_UCI},
    {"Limit Strength", OptionKind::CHECK, 0, 1, &Settings::limit_strength, nullptr, OFFERED_XBOARD},
    {"Elo", OptionKind::SPIN, LOWEST_LEVEL_ELO, FULL_STRENGTH_ELO, &Settings::strength_elo, nullptr,
     OFFERED_XBOARD},
};

// The loop ends at the shorter name's end, and the last comparison is true only if both ended
// there: "hash" matches "Hash", but "Hash" against "Hash2" compares the terminator with '2' and
// fails.
bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    // The casts keep a char with a negative value out of tolower, where it would be undefined
    // behaviour.
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

// A whole number, optionally signed, and nothing after it.
bool ReadWhole(const char* text, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, 10);
  // The first test refuses text without digits, such as an empty one; the second refuses a tail,
  // as in "64MB".
  return end != text && *end == '\0';
}

// A check's value from its text; -1 for none.
int CheckValue(const char* text) {
  for (const char* on : {"1", "true", "on"}) {
    if (SameName(text, on)) return 1;
  }
  for (const char* off : {"0", "false", "off"}) {
    if (SameName(text, off)) return 0;
  }
  return -1;
}

}  // namespace

int OptionValue(const Settings& settings, const EngineOption& option) {
  return option.value ? settings.*option.value : 0;
}

int OptionHigh(const EngineOption& option) {
  // Resolved at each call, so the table can stay constant while the limit follows the machine.
  return option.high == PROCESSORS ? ProcessorCount() : option.high;
}

// Does no range check of its own: the caller must bring a count that fits.
bool SetThreadCount(Engine& engine, int count) {
  Settings& settings = engine.settings;
  const int before = settings.search_threads;
  settings.search_threads = count;
  if (ThreadsChanged(engine)) return true;
  settings.search_threads = before;
  return false;
}

const EngineOption* FindOption(const char* name, unsigned protocol) {
  for (const EngineOption& option : OPTIONS) {
    // The protocol is a bit mask, so "Hash" asked for with OFFERED_XBOARD is not found (2 & 1 is
    // 0), while "Move Overhead" (3) is found for either.
    if ((option.offered & protocol) && SameName(option.name, name)) return &option;
  }
  return nullptr;
}

SetResult SetOption(Engine& engine, const EngineOption& option, const char* text) {
  // Buttons must leave here: their field pointer is null and must not be followed below. The text
  // is ignored.
  if (option.kind == OptionKind::BUTTON) return option.changed(engine) ? SetResult::DONE : SetResult::FAILED;
  int value;
  if (option.kind == OptionKind::CHECK) {
    value = CheckValue(text);
    if (value < 0) return SetResult::BAD_VALUE;
  } else {
    long number;
    // The range is tested on the long, before the narrowing to int, so a huge number cannot wrap
    // into range. For "MultiPV" (1 to 64), "64" passes and "65" is a bad value.
    if (!ReadWhole(text, &number) || number < option.low || number > OptionHigh(option))
      return SetResult::BAD_VALUE;
    value = int(number);
  }
  int& field = engine.settings.*option.value;
  const int before = field;
  // An unchanged value counts as done without running the handler, so "Log files" set to on twice
  // does not rewrite the log.
  if (before == value) return SetResult::DONE;
  field = value;
  if (option.changed && !option.changed(engine)) {
    // Only the field is put back; the handler is not run a second time with the old value.
    field = before;
    return SetResult::FAILED;
  }
  return SetResult::DONE;
}

void AnnounceOptions(const Settings& settings, unsigned protocol) {
  for (const EngineOption& option : OPTIONS) {
    if (!(option.offered & protocol)) continue;
    // The current value is what gets announced, in UCI's "default" field too; it equals the
    // initial one only until an option is changed.
    const int value = OptionValue(settings, option);
    if (protocol == OFFERED_XBOARD) {
      if (option.kind == OptionKind::CHECK) {
        printf("feature option=\"%s -check %d\"\n", option.name, value);
      } else if (option.kind == OptionKind::SPIN) {
        printf("feature option=\"%s -spin %d %d %d\"\n", option.name, value, option.low, OptionHigh(option));
      } else {
        printf("feature option=\"%s -button\"\n", option.name);
      }
    } else {
      if (option.kind == OptionKind::CHECK) {
        printf("option name %s type check default %s\n", option.name, value ? "true" : "false");
      } else if (option.kind == OptionKind::SPIN) {
        printf("option name %s type spin default %d min %d max %d\n", option.name, value, option.low,
               OptionHigh(option));
      } else {
        printf("option name %s type button\n", option.name);
      }
    }
  }
}

bool SizeTablesForMemory(int megabytes) {
  // The pawn table keeps its size; the transposition table takes the rest.
  constexpr int PAWN_TABLE_MEGABYTES = int(PAWN_TABLE_BYTES >> 20);
  // This can be zero or negative when the request is no larger than the pawn table. The floor of 1
  // below keeps a negative number from turning into an enormous unsigned size.
  const int rest = megabytes - PAWN_TABLE_MEGABYTES;
  return SetHashTableSize(uint64_t(rest > 1 ? rest : 1)) != 0;
}
