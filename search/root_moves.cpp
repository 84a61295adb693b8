// The root helpers both search styles share.
#include "search/root_moves.h"

#include "search/search_group.h"

// The report is a local that only points at line, so an observer must copy whatever it keeps after
// the callback returns.
void ReportLine(SearchThread& t, int depth, int score, const Move* line, ThinkingEvent event, int rank) {
  const ThinkingReport report = {depth, score, GroupNodes(t), line, event, rank, t.selective_depth};
  t.observer->thinking(t.observer->context, report);
}

namespace {

bool Holds(const Move* moves, int count, Move m) {
  for (int i = 0; i < count; ++i) {
    if (moves[i] == m) return true;
  }
  return false;
}

}  // namespace

// A root_move_count of 0 lifts the list restriction; an excluded move is refused even when listed.
bool IsRootMoveAllowed(const SearchThread& t, Move m) {
  const SearchLimits& limits = *t.limits;
  if (limits.root_move_count > 0 && !Holds(limits.root_moves, limits.root_move_count, m)) return false;
  return !Holds(t.excluded_root_moves, t.excluded_root_move_count, m);
}

// While pondering this stays false however much time has gone; otherwise reaching the limit
// exactly already counts as passed.
bool SoftLimitPassed(const SearchThread& t) {
  const SearchLimits& limits = *t.limits;
  if (!limits.soft_ends_iterations || limits.pondering) return false;
  return CentisecondsBetween(limits.start_ms, t.observer->wall_clock_ms(t.observer->context)) >=
         limits.soft_limit;
}

void MarkRepetition(Position& position, const uint64_t* history) {
  position.repeated = 0;
  // Steps of two keep to one side's turns: with start 0 and end 6, slots 3 and 1 are compared.
  for (int slot = position.repetition_end - 3; slot >= position.repetition_start; slot -= 2) {
    if (history[slot] == position.hash_key) {
      position.repeated = 1;
      return;
    }
  }
}
