// The main alpha-beta search below the root: poll, draw test, table probe,
// null move, internal iterative deepening and the principal-variation move
// loop with the check extension.
#include "search/search.h"

#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "board/position_copy.h"
#include "driver/log_files.h"
#include "movegen/attacks.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/quiesce.h"
#include "search/search_state.h"
#include "search/stop_test.h"

namespace {

constexpr int LAST_PLY = MAX_PLY - 1;  // nodes at this ply are always leaves

// Plays "no move" on child: the en-passant target goes, the side changes and
// the key is appended to the history, exactly as a move would do.
void MakeNullMove(Position& child) {
  if (child.enpassant_bitboard != 0) {
    child.hash_key ^= enpassant_keys[child.enpassant_square];
    child.enpassant_bitboard = 0;
    child.enpassant_square = -1;
  }
  child.white_to_move ^= 1;
  child.hash_key ^= side_key;
  key_history[child.repetition_end] = child.hash_key;
  ++child.repetition_end;
}

// A full-width node: everything of Search but the leaf test.
__attribute__((noinline)) int SearchNode(int ply, int end, int alpha, int beta, int null_ok, int scout) {
  ++search_nodes;
  pv[ply][0] = 0;
  if (PollStops()) return alpha;

  Position& position = positions[ply];
  if (IsDraw(position)) return position.white_to_move == engine_side ? -DRAW_SCORE : DRAW_SCORE;

  int stored;
  Move stored_move;
  const int kind = ProbeHash(position, ply, end, &stored, &stored_move);
  hash_move[ply] = stored_move;
  bool try_null = true;
  switch (kind) {
    case HASH_EXACT:
      if (IsValidMove(position, stored_move)) {
        if (alpha < stored && stored < beta) {
          pv[ply][0] = stored_move;
          pv[ply][1] = 0;
          pv[ply][2] = PV_HASH_MARK;
        }
        ++hash_hits;
        return stored;
      }
      ReportError("Bad EXACT hash move found! (ply=%d)", ply);
      hash_move[ply] = 0;
      break;
    case HASH_LOWER:
      if (stored >= beta) {
        ++hash_hits;
        ++fail_high;
        ++fail_high_hash;
        return stored;
      }
      break;
    case HASH_UPPER:
      if (stored <= alpha) {
        ++hash_hits;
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

  Position& child = positions[ply + 1];

  // Null move: only with more than one piece besides pawns and king, so that
  // zugzwang endings are left alone.
  const int pieces = position.white_to_move ? position.white_count_pieces : position.black_count_pieces;
  if (try_null && null_ok && !in_check[ply] && pieces > 1) {
    CopyPosition(child, position);
    MakeNullMove(child);
    current_move[ply] = 0;
    in_check[ply + 1] = 0;
    const int v = -Search(ply + 1, end - 2, -beta, 1 - beta, 0, 2);
    if (abort_search) return alpha;
    if (v >= beta) {
      ++fail_high;
      ++fail_high_null;
      StoreHash(position, ply, end, v, HASH_LOWER, 0);
      return v;
    }
  }

  // Internal iterative deepening finds a move to try first.
  if (hash_move[ply] == 0 && scout == 0 && end - ply > 2) {
    current_move[ply] = 0;
    const int v = Search(ply, end - 2, alpha, beta, 1, 0);
    if (v >= beta) hash_move[ply] = current_move[ply];
    else if (v > alpha) hash_move[ply] = pv[ply][0];
  }

  int a = alpha;
  int best = -INFINITE_SCORE;
  int legal = 0;
  ResetMovePicker(ply);
  current_move[ply] = 0;
  for (Move m = NextMove(position, ply); m != 0; m = NextMove(position, ply)) {
    CopyPosition(child, position);
    MakeMove(child, m);
    if (MoverInCheckAfter(position, child, m, in_check[ply])) continue;
    current_move[ply] = m;
    const int check = InCheckAfter(position, child, m);
    in_check[ply + 1] = check;
    const int e = check ? end + 1 : end;

    int v;
    if (legal == 0) {
      v = -Search(ply + 1, e, -beta, -a, 1, scout);
    } else {
      v = -Search(ply + 1, e, -a - 1, -a, 1, 1);
      if (abort_search) return a;
      if (a < v && v < beta) v = -Search(ply + 1, e, -beta, -a, 1, scout);
    }
    if (abort_search) return a;
    ++legal;

    if (v > best) {
      best = v;
      if (v > a) {
        a = v;
        if (v >= beta) {
          RecordCutoff(ply, end, m);
          ++fail_high;
          if (legal == 1) ++fail_high_first;
          StoreHash(position, ply, end, v, HASH_LOWER, m);
          return v;
        }
        ExtendPv(ply, m);
      }
    }
  }

  if (legal == 0) return in_check[ply] ? ply - MATE_SCORE : 0;

  if (a > alpha) StoreHash(position, ply, end, a, HASH_EXACT, pv[ply][0]);
  else StoreHash(position, ply, end, best, HASH_UPPER, 0);
  return a;
}

}  // namespace

// Most calls are leaves, which go to the quiescence search before any
// register is saved for the full-width node.
int Search(int ply, int end, int alpha, int beta, int null_ok, int scout) {
  if (ply >= end || ply >= LAST_PLY) {
    ++leaf_nodes;
    return Quiesce(ply, alpha, beta);
  }
  return SearchNode(ply, end, alpha, beta, null_ok, scout);
}
