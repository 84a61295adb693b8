// The engine's searches: the search record of the thread that decides (its
// helpers have theirs, game/search_threads.h), the observer that speaks
// in the protocol's voice, and the report after each search.
#include "game/engine_search.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/evaluate.h"
#include "game/clock.h"
#include "game/engine_voice.h"
#include "game/log_files.h"
#include "game/search_threads.h"
#include "platform/large_block.h"
#include "platform/platform.h"
#include "search/search_group.h"
#include "search/statistics.h"

namespace {

// The search's reports go out in the voice of the protocol in use, and its
// faults to the error file too. The context is the engine's output; the
// tools' searches have none and speak in the default programs' voice, to
// no front end.
const EngineOutput& OutputOf(void* output) {
  static const EngineOutput no_output;
  return output ? *static_cast<const EngineOutput*>(output) : no_output;
}

void ShowThinking(void* output, const ThinkingReport& report) { VoiceThinking(OutputOf(output), report); }

void ShowRootMove(void* output, int depth, Move move, int number) {
  VoiceRootMove(OutputOf(output), depth, move, number);
}

int LineWaiting(void* output) { return VoiceLineWaiting(OutputOf(output)); }

void ReportSearchFault(void* output, const char* message) {
  if (output) {
    ReportError(*static_cast<EngineOutput*>(output), "%s", message);
  } else {
    DEFAULT_VOICE.error(OutputOf(output), message);
  }
}

long WallClock(void*) { return WallClockMs(); }

const SearchObserver engine_observer = {nullptr,           ShowThinking, LineWaiting,
                                        ReportSearchFault, WallClock,    ShowRootMove};

}  // namespace

const SearchObserver& EngineObserver() { return engine_observer; }

EngineSearches::EngineSearches() : thread(new SearchThread()) {
  thread->pawn_table = static_cast<PawnHashEntry*>(AllocateLargeBlock(PAWN_TABLE_BYTES, &pawn_block, false));
  // Made once, before any search; without it no search could run.
  if (thread->pawn_table == nullptr) {
    std::fprintf(stderr, "Not enough memory for the pawn table\n");
    std::exit(1);
  }
}

EngineSearches::~EngineSearches() { FreeLargeBlock(pawn_block); }

int64_t EngineSearchNodes(const EngineSearches& searches) { return GroupNodes(*searches.thread); }

SearchLimits& RunningLimits(EngineSearches& searches) {
  return searches.running ? *searches.running : searches.no_search_running;
}

void RestartRunningClock(EngineSearches& searches, const ClockPlan& plan, unsigned long nps) {
  SearchLimits& limits = RunningLimits(searches);
  PlanLimits(limits, plan, WallClockMs(), nps);
  limits.pondering = 0;
}

void ResetEngineSearch(EngineSearches& searches) {
  SetSearchThreads(searches.helpers, 1);
  PawnHashEntry* const pawn_table = searches.thread->pawn_table;
  std::memset(static_cast<void*>(searches.thread.get()), 0, sizeof(SearchThread));
  searches.thread->pawn_table = pawn_table;
  searches.ponder_move = 0;
}

SearchResult EngineSearch(EngineSearches& searches, Clock& clock, const Position& position,
                          SearchLimits limits) {
  const double cpu_start = CpuSeconds();
  const long ms_start = WallClockMs();
  searches.running = &limits;
  SearchObserver observer = engine_observer;
  observer.context = searches.output;
  const SearchResult result =
      IterateWithHelpers(searches.helpers, *searches.thread, position, limits.key_history, limits, observer);
  searches.running = nullptr;
  clock.poll_countdown = result.poll_countdown;
  searches.ponder_move = result.ponder_move;
  // Difference of two 32-bit readings, so a wrap of the clock does not matter.
  const uint32_t ms = uint32_t(uint32_t(WallClockMs()) - uint32_t(ms_start));
  ReportSearchEnd(clock.speed, result, CpuSeconds() - cpu_start, ms, !OutputOf(searches.output).front_end);
  return result;
}
