// The engine's searches: the search record of the thread that decides (its
// helpers have theirs, game/search_threads.h), the observer that speaks
// for the protocol, and the report after each search.
#include "game/engine_search.h"

#include <cstdio>
#include <cstring>

#include "game/clock.h"
#include "game/engine_state.h"
#include "game/log_files.h"
#include "protocol/modern_session.h"
#include "platform/platform.h"
#include "game/search_threads.h"
#include "protocol/uci_commands.h"
#include "search/search_group.h"
#include "search/statistics.h"
#include "search/thinking_line.h"

Move ponder_move = 0;
SearchResult last_search;

namespace {

SearchThread engine_thread;
SearchLimits running_limits;
SearchExtras extras;

void ShowThinking(void*, const ThinkingReport& report) {
  if (!ThinkingShown()) return;
  if (uci_mode) {
    UciThinking(report);
    return;
  }
  // xboard hears of a line once: the end of an iteration repeats it.
  if (report.event == ThinkingEvent::ITERATION_END) return;
  // The modern mode: mates in moves, castling as the king's move, moves only.
  const ThinkingStyle style = {extended_mode, extended_mode, extended_mode};
  char line[THINKING_LINE_SIZE];
  std::printf("%s\n", FormatThinkingLine(report, style, ThinkingTime(), line));
}

void ShowRootMove(void*, int depth, Move move, int number) {
  if (uci_mode) UciRootMove(depth, move, number);
}

int LineWaiting(void*) { return extended_mode ? ModernPoll() : InputWaiting(); }

void ReportSearchFault(void*, const char* message) { ReportError("%s", message); }

long WallClock(void*) { return WallClockMs(); }

const SearchObserver engine_observer = {nullptr, ShowThinking, LineWaiting, ReportSearchFault, WallClock, ShowRootMove};

}  // namespace

const SearchObserver& EngineObserver() { return engine_observer; }

void SetSearchExtras(const SearchExtras& chosen) { extras = chosen; }

const SearchThread& EngineThread() { return engine_thread; }

int64_t EngineSearchNodes() { return GroupNodes(engine_thread); }

SearchLimits& RunningLimits() { return running_limits; }

void RestartRunningClock() {
  const SearchLimits clock = ClockLimits(0, running_limits.max_depth);
  running_limits.start_ms = clock.start_ms;
  running_limits.soft_limit = clock.soft_limit;
  running_limits.hard_limit = clock.hard_limit;
  running_limits.time_left = clock.time_left;
  running_limits.poll_interval = clock.poll_interval;
  running_limits.pondering = 0;
}

void ResetEngineSearch() {
  SetSearchThreads(1);
  std::memset(&engine_thread, 0, sizeof engine_thread);
  last_search = SearchResult();
  ponder_move = 0;
  extras = SearchExtras();
}

Move EngineSearch(const Position& position, int pondering) {
  running_limits = ClockLimits(pondering, search_depth_limit);
  running_limits.soft_ends_iterations = extras.soft_ends_iterations;
  running_limits.node_limit = extras.node_limit;
  running_limits.root_move_count = extras.root_move_count;
  running_limits.root_moves = extras.root_moves;
  running_limits.multi_pv = extras.multi_pv;
  const double cpu_start = CpuSeconds();
  const long ms_start = WallClockMs();
  last_search = IterateWithHelpers(engine_thread, position, key_history, running_limits, engine_observer);
  poll_countdown = last_search.poll_countdown;
  ponder_move = last_search.ponder_move;
  // Difference of two 32-bit readings, so a wrap of the clock does not matter.
  const uint32_t ms = uint32_t(uint32_t(WallClockMs()) - uint32_t(ms_start));
  ReportSearchEnd(last_search, CpuSeconds() - cpu_start, ms, !xboard_mode);
  return last_search.best_move;
}
