// Iterative deepening and the root search: depth 1, 2, ... each searched
// with an open window from above, the best root line kept in pv[0].
#include "search/iterate.h"

#include <cstring>

#include "board/make_move.h"
#include "board/position_copy.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "search/hash_table.h"
#include "search/modern_search.h"
#include "search/move_picker.h"
#include "search/search.h"
#include "search/search_group.h"
#include "search/stop_test.h"

namespace {

// The root moves the search may play.
int AllowedRootMoves(SearchThread& t, const Position& root) {
  Move moves[LEGAL_LIST_SIZE];
  const Move* end = GenerateLegalMoves(root, moves);
  int count = 0;
  for (const Move* m = moves; m != end; ++m) count += IsRootMoveAllowed(t, *m);
  return count;
}

// One line of a MultiPV iteration.
struct RankedLine {
  int score;
  Move line[PV_LENGTH];
};

// A MultiPV iteration: the best root move, then the best of the others,
// and so on, each with a line of its own; reported in order of score.
// Returns the first line's score; t.pv[0] holds the first line after it.
int MultiPvIteration(SearchThread& t, int depth, int lines, RankedLine* ranked) {
  int found = 0;
  t.excluded_root_move_count = 0;
  for (; found < lines; ++found) {
    t.multipv_index = found;
    const int v = RootSearch(t, depth);
    if (t.abort_search) break;
    ranked[found].score = v;
    std::memcpy(ranked[found].line, t.pv[0], sizeof ranked[found].line);
    t.excluded_root_moves[t.excluded_root_move_count++] = t.pv[0][0];
  }
  t.multipv_index = 0;
  t.excluded_root_move_count = 0;
  // Searched one after the other, the lines come nearly in order already.
  for (int i = 1; i < found; ++i) {
    for (int j = i; j > 0 && ranked[j].score > ranked[j - 1].score; --j) {
      const RankedLine kept = ranked[j];
      ranked[j] = ranked[j - 1];
      ranked[j - 1] = kept;
    }
  }
  if (found > 0) std::memcpy(t.pv[0], ranked[0].line, sizeof ranked[0].line);
  if (found < lines) return ranked[0].score;
  for (int i = 0; i < found; ++i) {
    ReportLine(t, depth, ranked[i].score, ranked[i].line, ThinkingEvent::ITERATION_END, i + 1);
  }
  return ranked[0].score;
}

}  // namespace

int RootSearch(SearchThread& t, int depth) {
  Position& root = t.positions[0];
  Position& child = t.positions[1];
  MarkRepetition(root, t.key_history);

  int stored;
  if (ProbeHash(root, 0, depth, &stored, &t.hash_move[0]) == HASH_EXACT) {
    // The table's answer is handed to the driver, which plays it: it must be
    // a legal move, not only a plausible one.
    const Move m = t.hash_move[0];
    bool legal = false;
    // A move the search may not play here is no answer: the root is searched.
    const bool restricted = t.limits->root_move_count > 0 || t.excluded_root_move_count > 0;
    if (restricted && !IsRootMoveAllowed(t, m)) {
      // Searched below, as without the table.
    } else if (IsValidMove(root, m)) {
      CopyPosition(child, root);
      MakeMove(child, m, t.key_history);
      legal = !MoverInCheck(child);
    }
    if (legal) {
      if (-INFINITE_SCORE < stored && stored < INFINITE_SCORE) {
        t.pv[0][0] = m;
        t.pv[0][1] = 0;
        t.pv[0][2] = PV_HASH_MARK;
        ReportLine(t, depth, stored, t.pv[0], ThinkingEvent::TABLE_ANSWER, t.multipv_index + 1);
        ++t.counters.hash_hits;
        return stored;
      }
    } else if (!restricted || IsRootMoveAllowed(t, m)) {
      ReportSearchError(t, "Bad EXACT hash move found at root!");
    }
  }

  t.root_move_done = 0;
  t.root_moves_searched = 0;
  ResetMovePicker(t, 0);
  int best = -INFINITE_SCORE;
  int legal = 0;
  for (Move m = NextMove(t, root, 0); m != 0; m = NextMove(t, root, 0)) {
    if ((t.limits->root_move_count > 0 || t.excluded_root_move_count > 0) && !IsRootMoveAllowed(t, m))
      continue;
    CopyPosition(child, root);
    MakeMove(child, m, t.key_history);
    if (MoverInCheck(child)) continue;
    t.current_move[0] = m;
    if (t.observer->root_move) t.observer->root_move(t.observer->context, depth, m, legal + 1);
    const int check = InCheck(child);
    t.in_check[1] = check;
    const int e = check ? depth + 1 : depth;

    int v;
    if (legal == 0) {
      v = -Search(t, 1, -INFINITE_SCORE, -best, e, PV_NODE);
    } else {
      v = -Search(t, 1, -best - 1, -best, e, SCOUT_NODE);
      if (t.abort_search) return best;
      if (v > best) {
        // Announce the fail-high from a line of its own: the root line keeps
        // the best fully searched move until the re-search confirms this one.
        t.root_score = v;
        const Move line[3] = {m, 0, 0};
        ReportLine(t, depth, v, line, ThinkingEvent::FAIL_HIGH, t.multipv_index + 1);
        v = -Search(t, 1, -INFINITE_SCORE, -best, e, PV_NODE);
      }
    }
    if (t.abort_search) return best;
    t.root_move_done = 1;
    ++legal;
    t.root_moves_searched = legal;
    if (v > best) {
      t.root_score = v;
      best = v;
      ExtendPv(t, 0, m);
      ReportLine(t, depth, v, t.pv[0], ThinkingEvent::NEW_BEST, t.multipv_index + 1);
    }
  }

  if (legal == 0) {
    if (!t.limits->pondering) ReportSearchError(t, "Error: mate or stalemate found at root!");
    return t.in_check[0] ? -MATE_SCORE : 0;
  }
  // The best of some of the root moves is not the root's score.
  if (t.limits->root_move_count == 0 && t.excluded_root_move_count == 0) {
    StoreHash(root, 0, depth, best, HASH_EXACT, t.pv[0][0]);
  }
  return best;
}

SearchResult Iterate(SearchThread& t, const Position& position, const uint64_t* history,
                     const SearchLimits& limits, const SearchObserver& observer) {
  // The style is chosen once per search: each has its own functions.
  if (limits.style == SearchStyle::MODERN) return ModernIterate(t, position, history, limits, observer);
  BeginSearch(t, position, history, limits, observer);
  const int max_depth = limits.max_depth > MAX_ITERATION_DEPTH ? MAX_ITERATION_DEPTH : limits.max_depth;
  // MultiPV: never more lines than the root has moves to give them.
  int lines = limits.multi_pv > MAX_MULTI_PV ? MAX_MULTI_PV : limits.multi_pv;
  if (lines > 1) {
    const int moves = AllowedRootMoves(t, t.positions[0]);
    if (lines > moves) lines = moves > 0 ? moves : 1;
  }
  RankedLine ranked[MAX_MULTI_PV];
  int64_t previous_count = 0;
  for (int depth = t.iteration_depth; depth <= max_depth; ++depth) {
    if (t.helper_number != 0 && HelperSkipsDepth(t.helper_number, depth)) continue;
    if (depth > 1) t.root_score = t.last_score;
    if (depth > 1 && SoftLimitPassed(t)) break;
    const int64_t start_count = t.counters.search_nodes;
    ++t.counters.search_nodes;
    if (PollStops(t)) break;
    const int v = lines > 1 ? MultiPvIteration(t, depth, lines, ranked) : RootSearch(t, depth);
    if (t.abort_search) break;
    t.last_score = v;
    if (lines <= 1) ReportLine(t, depth, v, t.pv[0], ThinkingEvent::ITERATION_END);
    if (v > MATE_THRESHOLD) break;      // the engine mates
    if (v < depth - MATE_SCORE) break;  // the engine is mated within this depth
    const int64_t count = t.counters.search_nodes - start_count;
    if (depth > 1) t.branch_factor = double(count) / double(previous_count);
    previous_count = count;
    t.iteration_depth = depth + 1;
  }

  return ResultOf(t, limits);
}
