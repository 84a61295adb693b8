// Iterative deepening and the root search: depth 1, 2, ... each searched
// with an open window from above, the best root line kept in pv[0].
#include "search/iterate.h"

#include <cstdio>

#include "board/make_move.h"
#include "board/position_copy.h"
#include "driver/engine_state.h"
#include "driver/log_files.h"
#include "driver/platform.h"
#include "movegen/attacks.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/statistics.h"
#include "search/stop_test.h"

void MarkRepetition(Position& position) {
  position.repeated = 0;
  for (int slot = position.repetition_end - 3; slot >= position.repetition_start; slot -= 2) {
    if (key_history[slot] == position.hash_key) {
      position.repeated = 1;
      return;
    }
  }
}

namespace {

bool IsRootMoveAllowed(Move m) {
  for (int i = 0; i < root_move_count; ++i) {
    if (root_moves[i] == m) return true;
  }
  return false;
}

}  // namespace

int RootSearch(int depth) {
  Position& root = positions[0];
  Position& child = positions[1];
  MarkRepetition(root);

  int stored;
  if (ProbeHash(root, 0, depth, &stored, &hash_move[0]) == HASH_EXACT) {
    // The table's answer is handed to the driver, which plays it: it must be
    // a legal move, not only a plausible one.
    const Move m = hash_move[0];
    bool legal = false;
    if (IsValidMove(root, m)) {
      CopyPosition(child, root);
      MakeMove(child, m);
      legal = !MoverInCheck(child);
    }
    if (legal) {
      if (-INFINITE_SCORE < stored && stored < INFINITE_SCORE) {
        pv[0][0] = m;
        pv[0][1] = 0;
        pv[0][2] = PV_HASH_MARK;
        PrintThinking(depth, stored, pv[0]);
        ++hash_hits;
        return stored;
      }
    } else {
      ReportError("Bad EXACT hash move found at root!");
    }
  }

  root_move_done = 0;
  root_moves_searched = 0;
  ResetMovePicker(0);
  int best = -INFINITE_SCORE;
  int legal = 0;
  for (Move m = NextMove(root, 0); m != 0; m = NextMove(root, 0)) {
    if (root_move_count > 0 && !IsRootMoveAllowed(m)) continue;
    CopyPosition(child, root);
    MakeMove(child, m);
    if (MoverInCheck(child)) continue;
    current_move[0] = m;
    ReportRootMove(depth, m, legal + 1);
    const int check = InCheck(child);
    in_check[1] = check;
    const int e = check ? depth + 1 : depth;

    int v;
    if (legal == 0) {
      v = -Search(1, e, -INFINITE_SCORE, -best, 1, 0);
    } else {
      v = -Search(1, e, -best - 1, -best, 1, 1);
      if (abort_search) return best;
      if (v > best) {
        // Announce the fail-high from a line of its own: the root line keeps
        // the best fully searched move until the re-search confirms this one.
        root_score = v;
        const Move line[3] = {m, 0, 0};
        PrintThinking(depth, v, line, THINKING_LOWER_BOUND);
        v = -Search(1, e, -INFINITE_SCORE, -best, 1, 0);
      }
    }
    if (abort_search) return best;
    root_move_done = 1;
    ++legal;
    root_moves_searched = legal;
    if (v > best) {
      root_score = v;
      best = v;
      ExtendPv(0, m);
      PrintThinking(depth, v, pv[0]);
    }
  }

  if (legal == 0) {
    if (!ponder_search) ReportError("Error: mate or stalemate found at root!");
    return in_check[0] ? -MATE_SCORE : 0;
  }
  StoreHash(root, 0, depth, best, HASH_EXACT, pv[0][0]);
  return best;
}

Move Iterate(const Position& position, int ponder, int max_depth) {
  iteration_depth = 1;
  search_nodes = quiesce_nodes = leaf_nodes = 0;
  abort_search = input_pending = 0;
  hash_hits = fail_high = fail_high_first = fail_high_hash = fail_high_null = 0;
  root_score = last_score = 0;
  selective_depth = 0;
  ClearKillersAndHistory();

  double cpu_start = 0;
  long ms_start = 0;
  if (ponder) {
    ponder_search = 1;
  } else {
    ponder_search = 0;
    cpu_start = CpuSeconds();
    ms_start = WallClockMs();
  }
  pv[0][0] = 0;
  ponder_move = 0;
  in_check[0] = InCheck(position);
  positions[0] = position;

  if (max_depth > MAX_ITERATION_DEPTH) max_depth = MAX_ITERATION_DEPTH;
  int64_t previous_count = 0;
  for (int depth = iteration_depth; depth <= max_depth; ++depth) {
    if (depth > 1) root_score = last_score;
    const int64_t start_count = search_nodes;
    ++search_nodes;
    if (PollStops()) break;
    const int v = RootSearch(depth);
    if (abort_search) break;
    last_score = v;
    ReportIteration(depth, v, pv[0]);
    if (v > MATE_THRESHOLD) break;      // the engine mates
    if (v < depth - MATE_SCORE) break;  // the engine is mated within this depth
    const int64_t count = search_nodes - start_count;
    if (depth > 1) branch_factor = double(count) / double(previous_count);
    previous_count = count;
    iteration_depth = depth + 1;
  }

  if (ponder_search) {
    ponder_search = 0;
    if (!xboard_mode) std::printf("Search aborted\n");
    return 0;
  }
  if (input_pending) {
    if (!xboard_mode) std::printf("Search aborted\n");
    return 0;
  }
  EndOfSearchReport(cpu_start, ms_start);
  if (pv[0][0] != 0) ponder_move = pv[0][1];
  return pv[0][0];
}
