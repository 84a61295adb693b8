// The main alpha-beta search below the root: poll, draw test, table probe,
// null move, internal iterative deepening and the principal-variation move
// loop with the check extension.
#include "search/search.h"

#include "board/keys.h"
#include "board/make_move.h"
#include "board/position_copy.h"
#include "movegen/attacks.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/quiesce.h"
#include "search/search_thread.h"
#include "search/stop_test.h"

namespace {

constexpr int LAST_PLY = MAX_PLY - 1;  // nodes at this ply are always leaves

// A full-width node: everything of Search but the leaf test.
__attribute__((noinline)) int SearchNode(SearchThread& t, int ply, int alpha, int beta, int end, int kind) {
  ++t.counters.search_nodes;
  t.pv[ply][0] = 0;
  if (PollStops(t)) return alpha;

  Position& position = t.positions[ply];
  if (IsDraw(position, t.key_history)) {
    return position.white_to_move == t.engine_side ? -DRAW_SCORE : DRAW_SCORE;
  }

  int stored;
  Move stored_move;
  const int answer = ProbeHash(position, ply, end, &stored, &stored_move);
  t.hash_move[ply] = stored_move;
  bool try_null = true;
  switch (answer) {
    case HASH_EXACT:
      if (IsValidMove(position, stored_move)) {
        if (alpha < stored && stored < beta) {
          t.pv[ply][0] = stored_move;
          t.pv[ply][1] = 0;
          t.pv[ply][2] = PV_HASH_MARK;
        }
        ++t.counters.hash_hits;
        return stored;
      }
      ReportSearchError(t, "Bad EXACT hash move found! (ply=%d)", ply);
      t.hash_move[ply] = 0;
      break;
    case HASH_LOWER:
      if (stored >= beta) {
        ++t.counters.hash_hits;
        ++t.counters.fail_high;
        ++t.counters.fail_high_hash;
        return stored;
      }
      break;
    case HASH_UPPER:
      if (stored <= alpha) {
        ++t.counters.hash_hits;
        return stored;
      }
      if (stored < beta) try_null = false;
      break;
    case HASH_SHALLOW:
      if (stored < beta) try_null = false;
      break;
    default:
      break;
  }

  Position& child = t.positions[ply + 1];

  // Null move: only with more than one piece besides pawns and king, so that
  // zugzwang endings are left alone.
  const int pieces = position.white_to_move ? position.white_count_pieces : position.black_count_pieces;
  if (try_null && !(kind & NODE_NO_NULL) && !t.in_check[ply] && pieces > 1) {
    CopyPosition(child, position);
    MakeNullMove(child, t.key_history);
    t.current_move[ply] = 0;
    t.in_check[ply + 1] = 0;
    const int v = -Search(t, ply + 1, -beta, 1 - beta, end - 2, NULL_MOVE_CHILD);
    if (t.abort_search) return alpha;
    if (v >= beta) {
      ++t.counters.fail_high;
      ++t.counters.fail_high_null;
      StoreHash(position, ply, end, v, HASH_LOWER, 0);
      return v;
    }
  }

  // Internal iterative deepening finds a move to try first.
  if (t.hash_move[ply] == 0 && !(kind & NODE_SCOUT) && end - ply > 2) {
    t.current_move[ply] = 0;
    const int v = Search(t, ply, alpha, beta, end - 2, PV_NODE);
    if (v >= beta) t.hash_move[ply] = t.current_move[ply];
    else if (v > alpha) t.hash_move[ply] = t.pv[ply][0];
  }

  int a = alpha;
  int best = -INFINITE_SCORE;
  int legal = 0;
  ResetMovePicker(t, ply);
  t.current_move[ply] = 0;
  for (Move m = NextMove(t, position, ply); m != 0; m = NextMove(t, position, ply)) {
    CopyPosition(child, position);
    MakeMove(child, m, t.key_history);
    if (MoverInCheckAfter(position, child, m, t.in_check[ply])) continue;
    t.current_move[ply] = m;
    const int check = InCheckAfter(position, child, m);
    t.in_check[ply + 1] = check;
    const int e = check ? end + 1 : end;

    int v;
    if (legal == 0) {
      v = -Search(t, ply + 1, -beta, -a, e, ChildKind(kind));
    } else {
      v = -Search(t, ply + 1, -a - 1, -a, e, SCOUT_NODE);
      if (t.abort_search) return a;
      if (a < v && v < beta) v = -Search(t, ply + 1, -beta, -a, e, ChildKind(kind));
    }
    if (t.abort_search) return a;
    ++legal;

    if (v > best) {
      best = v;
      if (v > a) {
        a = v;
        if (v >= beta) {
          RecordCutoff(t.picker, ply, end, m);
          ++t.counters.fail_high;
          if (legal == 1) ++t.counters.fail_high_first;
          StoreHash(position, ply, end, v, HASH_LOWER, m);
          return v;
        }
        ExtendPv(t, ply, m);
      }
    }
  }

  if (legal == 0) return t.in_check[ply] ? ply - MATE_SCORE : 0;

  if (a > alpha) StoreHash(position, ply, end, a, HASH_EXACT, t.pv[ply][0]);
  else StoreHash(position, ply, end, best, HASH_UPPER, 0);
  return a;
}

}  // namespace

// Most calls are leaves, which go to the quiescence search before any
// register is saved for the full-width node.
int Search(SearchThread& t, int ply, int alpha, int beta, int end, int kind) {
  if (ply >= end || ply >= LAST_PLY) {
    ++t.counters.leaf_nodes;
    return Quiesce(t, ply, alpha, beta);
  }
  return SearchNode(t, ply, alpha, beta, end, kind);
}
