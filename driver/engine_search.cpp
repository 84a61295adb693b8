// The engine's searches: one search record for the program's only search
// thread, the observer that speaks for the protocol, and the report after
// each search.
#include "driver/engine_search.h"

#include <cstdio>
#include <cstring>

#include "driver/clock.h"
#include "driver/engine_state.h"
#include "driver/extended_protocol.h"
#include "driver/log_files.h"
#include "driver/platform.h"
#include "search/statistics.h"
#include "search/thinking_line.h"

Move ponder_move = 0;
SearchResult last_search;

namespace {

SearchThread engine_thread;

void ShowThinking(void*, const ThinkingReport& report) {
  if (!ThinkingShown()) return;
  const ThinkingStyle style = {extended_mode, 0};
  char line[THINKING_LINE_SIZE];
  std::printf("%s\n", FormatThinkingLine(report, style, ThinkingTime(), line));
}

int LineWaiting(void*) { return InputWaiting(); }

void ReportSearchFault(void*, const char* message) { ReportError("%s", message); }

long WallClock(void*) { return WallClockMs(); }

const SearchObserver engine_observer = {nullptr, ShowThinking, LineWaiting, ReportSearchFault, WallClock};

}  // namespace

const SearchObserver& EngineObserver() { return engine_observer; }

void ResetEngineSearch() {
  std::memset(&engine_thread, 0, sizeof engine_thread);
  last_search = SearchResult();
  ponder_move = 0;
}

Move EngineSearch(const Position& position, int pondering) {
  const SearchLimits limits = ClockLimits(pondering, search_depth_limit);
  const double cpu_start = CpuSeconds();
  const long ms_start = WallClockMs();
  last_search = Iterate(engine_thread, position, key_history, limits, engine_observer);
  poll_countdown = last_search.poll_countdown;
  ponder_move = last_search.ponder_move;
  // Difference of two 32-bit readings, so a wrap of the clock does not matter.
  const uint32_t ms = uint32_t(uint32_t(WallClockMs()) - uint32_t(ms_start));
  ReportSearchEnd(last_search, CpuSeconds() - cpu_start, ms, !xboard_mode);
  return last_search.best_move;
}
