// The capture-only quiescence search: stand pat on the static evaluation,
// then the captures and queen promotions that pass the margin and exchange
// filter, best first.
#include "search/quiesce.h"

#include "board/make_move.h"
#include "board/masks.h"
#include "board/position_copy.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "search/move_picker.h"
#include "search/search_thread.h"

namespace {

// The squares the pawns of the side not to move attack.
inline Bitboard PawnGuardedSquares(const Position& p) {
  if (p.white_to_move) return ((p.black_pawns & ~FILE_A) >> 9) | ((p.black_pawns & ~FILE_H) >> 7);
  return ((p.white_pawns & ~FILE_A) << 7) | ((p.white_pawns & ~FILE_H) << 9);
}

inline int QuiesceNode(SearchThread& t, int ply, int alpha, int beta);

// The captures of a node that did not stand pat: best is the score to beat
// and margin how far below it a capture's victim may fall short.
__attribute__((noinline)) int QuiesceMoves(SearchThread& t, int ply, int beta, int best, int margin) {
  const Position& position = t.positions[ply];

  // Filter in generation order, keeping the survivors packed at the front.
  Move* const list = t.picker.move_list[ply];
  Move* const end = GenerateCaptures(position, list);
  int kept = 0;
  const Bitboard guarded_by_pawns = PawnGuardedSquares(position);
  for (Move* q = list; q < end; ++q) {
    const Move m = *q;
    const int victim = piece_value[MoveCaptured(m)];
    if (victim < margin) continue;
    int score = victim - piece_value[MovePiece(m)];
    if (score < 0) {
      // A capture onto a square an enemy pawn guards ends at best 100 above
      // its value difference: the pawn takes back, and retaking the pawn wins
      // no more than the pawn. Such a move is dropped here whenever the
      // exchange could not keep it.
      const int ceiling = score + 100;
      if ((ceiling < 0 || (ceiling == 0 && margin >= 0)) && MovePromotion(m) == 0 &&
          (guarded_by_pawns & square_bit[MoveTo(m)]))
        continue;
      score = position.StaticExchange(m);
    }
    if (score > 0 || (score == 0 && margin < 0)) {
      list[kept] = m;
      t.picker.capture_scores[kept] = score;
      ++kept;
    }
  }
  if (kept == 0) return best;
  // The deepest ply the search reaches is one of these children's.
  if (ply + 1 > t.selective_depth) t.selective_depth = ply + 1;
  // The shared score array is consumed here, before any child runs.
  SortByScore(list, t.picker.capture_scores, kept);

  Position& child = t.positions[ply + 1];
  for (int i = 0; i < kept; ++i) {
    const Move m = list[i];
    CopyPosition(child, position);
    MakeMoveUnrecorded(child, m);  // no draw test reads a quiescence key
    if (MoverInCheck(child)) continue;
    const int v = -QuiesceNode(t, ply + 1, -beta, -best);
    if (v > best) {
      if (v >= beta) return v;
      ExtendPv(t, ply, m);
      best = v;
    }
  }
  return best;
}

// Stand pat on the static score, or search the captures. The node's line
// is empty unless a capture gives it one; a caller reads the line only of
// a score strictly inside the window it gave, so the row is emptied only
// when the stand-pat score is one (a null window holds none) and every
// other way to such a score writes the line.
inline int StandPat(SearchThread& t, int ply, int alpha, int beta, int stand) {
  int best, margin;
  if (stand > alpha) {
    if (stand >= beta) return stand;
    t.pv[ply][0] = 0;
    best = stand;
    margin = 0;
  } else {
    best = alpha;
    margin = alpha - stand - 100;
  }
  if (ply >= MAX_PLY - 1) return best;
  return QuiesceMoves(t, ply, beta, best, margin);
}

// The node whose score needs the positional terms: out of line, so that
// Quiesce itself calls nothing on its cheap exits and saves no registers.
__attribute__((noinline)) int QuiesceWithFullEvaluation(SearchThread& t, int ply, int alpha, int beta) {
  return StandPat(t, ply, alpha, beta, FullEvaluate(t.positions[ply], t.pawn_table));
}

// A quiescence node, inlined into its callers: its cheap exits then cost no
// call.
__attribute__((always_inline)) inline int QuiesceNode(SearchThread& t, int ply, int alpha, int beta) {
  ++t.counters.search_nodes;  // towards the next poll too, which only full-width nodes take
  ++t.counters.quiesce_nodes;

  int stand;
  if (!EvaluateWithoutTerms(t.positions[ply], t.engine_side, alpha, beta, &stand))
    return QuiesceWithFullEvaluation(t, ply, alpha, beta);
  return StandPat(t, ply, alpha, beta, stand);
}

}  // namespace

int Quiesce(SearchThread& t, int ply, int alpha, int beta) { return QuiesceNode(t, ply, alpha, beta); }
