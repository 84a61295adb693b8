// The modern style's search. Iterative deepening with aspiration windows
// around the last score; at the root every legal move, ordered by the last
// iteration; below it a principal-variation search that prunes and reduces
// what the table, the static score and the histories call hopeless, and a
// quiescence search of the captures that keep their material (and of every
// move out of check). Its table entries share the original search's table
// and layout, with mate scores stored from the node for every bound.
//
// Its king-safety tests go through IsAttacked and its moves are all
// recorded: the check tests and the unrecorded move of the original search
// keep it as their only caller, which the link-time optimiser inlines them
// into.
#include "search/modern_search.h"

#include <cmath>
#include <cstring>

#include "board/make_move.h"
#include "board/position_copy.h"
#include "eval/evaluate.h"
#include "eval/modern_evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "search/hash_table.h"
#include "search/modern_picker.h"
#include "search/search_group.h"
#include "search/stop_test.h"
#include "search/strength_level.h"

namespace {

constexpr int NO_SCORE = -INFINITE_SCORE;
// Scores beyond this magnitude are mates (found within the search's plies).
constexpr int MATE_BOUND = MATE_SCORE - MODERN_MAX_PLY - 1;

inline int MatedAt(int ply) { return ply - MATE_SCORE; }
inline int MatingAt(int ply) { return MATE_SCORE - ply; }
// Whether the side that has just moved left its king attacked, and whether
// the side to move stands in check.
inline int LeftInCheck(const Position& c) {
  return c.white_to_move ? IsAttacked(c, c.black_king, WHITE) : IsAttacked(c, c.white_king, BLACK);
}
inline int StandsInCheck(const Position& c) {
  return c.white_to_move ? IsAttacked(c, c.white_king, BLACK) : IsAttacked(c, c.black_king, WHITE);
}
inline bool IsQuiet(Move m) { return MoveCaptured(m) == 0 && MovePromotion(m) == 0; }
// False when quiet move m of p surely gives no check: its piece cannot reach
// the enemy king from the to-square on any board, and the from-square is on
// no line through that king that the move could uncover. Castling is
// always a candidate (its rook checks).
inline bool MayGiveCheck(const Position& p, Move m) {
  const int king = p.white_to_move ? p.black_king : p.white_king;
  const int from = MoveFrom(m), to = MoveTo(m);
  if (direction_table[from][king] != 0) return true;
  const int line = direction_table[to][king];
  switch (MovePiece(m)) {
    case PAWN:
      return ((p.white_to_move ? white_pawn_attacks[to] : black_pawn_attacks[to]) & square_bit[king]) != 0;
    case KNIGHT:
      return (knight_attacks[to] & square_bit[king]) != 0;
    case BISHOP:
      return line != 0 && IsDiagonal(unsigned(line));
    case ROOK:
      return line != 0 && !IsDiagonal(unsigned(line));
    case QUEEN:
      return line != 0;
    default:
      return to - from == 2 || from - to == 2;
  }
}
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// Late-move reductions by depth and move number, in plies: they grow with
// the logarithm of both. Built once at start-up.
struct ReductionTable {
  int8_t plies[64][64];
  ReductionTable() {
    for (int depth = 0; depth < 64; ++depth) {
      for (int number = 0; number < 64; ++number) {
        const double r =
            depth == 0 || number == 0 ? 0.0 : 0.7 + std::log(double(depth)) * std::log(double(number)) / 2.3;
        plies[depth][number] = int8_t(r);
      }
    }
  }
};
const ReductionTable reduction_table;

inline int Reduction(int depth, int number) { return reduction_table.plies[Min(depth, 63)][Min(number, 63)]; }

// Quiet moves tried before the rest are pruned at a shallow node.
inline int LateMoveLimit(int depth, bool improving) { return (3 + depth * depth) / (improving ? 1 : 2); }

// What the table holds for a position.
struct TableEntry {
  bool found;
  Move move;
  int bound;
  int depth;
  int score;  // mate scores counted from the probing node
};

TableEntry ProbeTable(const Position& position, int ply) {
  const uint64_t key = position.hash_key;
  uint32_t info;
  int32_t score;
  if (!ReadHashSlot(HashSlotOf(key), key, &info, &score) || !HashScoreInWindow(score))
    return {false, 0, 0, 0, 0};
  if (score > MATE_BOUND) score -= ply;
  else if (score < -MATE_BOUND) score += ply;
  return {true, info >> 8, int(info & 3), int((info >> 2) & 63), score};
}

void StoreTable(const Position& position, int ply, int depth, int score, int bound, Move move) {
  const uint64_t key = position.hash_key;
  HashSlot& slot = HashSlotOf(key);
  // A bound without a move keeps the move the entry had for the position.
  if (move == 0) {
    uint32_t info;
    int32_t old_score;
    if (ReadHashSlot(slot, key, &info, &old_score)) move = info >> 8;
  }
  if (score > MATE_BOUND) score += ply;
  else if (score < -MATE_BOUND) score -= ply;
  const int stored_depth = depth < 0 ? 0 : depth > 63 ? 63 : depth;
  const uint64_t data = EntryData(uint32_t(stored_depth) << 2 | uint32_t(bound & 3) | move << 8, score);
  StoreSharedWord(slot.data, data);
  StoreSharedWord(slot.sealed_key, key ^ data);
}

// Whether a table score settles a window edge: a lower bound at or above
// beta, an upper bound at or below it (for a null window at beta).
inline bool BoundCuts(const TableEntry& entry, int beta) {
  return entry.bound == HASH_EXACT || (entry.bound == HASH_LOWER && entry.score >= beta) ||
         (entry.bound == HASH_UPPER && entry.score < beta);
}

inline int StaticScore(ModernState& s, const Position& position) {
  const int v = ModernEvaluate(position, s.pawn_cache);
  return v > MATE_THRESHOLD - 1 ? MATE_THRESHOLD - 1 : v < 1 - MATE_THRESHOLD ? 1 - MATE_THRESHOLD : v;
}

// Pieces besides pawns and king of the side to move: without them a null
// move would miss zugzwang.
inline bool HasPieces(const Position& position) {
  return (position.white_to_move ? position.white_count_pieces : position.black_count_pieces) > 0;
}

inline void ExtendModernPv(ModernState& s, int ply, Move m) {
  Move* line = s.pv[ply];
  const Move* child = s.pv[ply + 1];
  line[0] = m;
  int i = 0;
  while (i + 1 < MODERN_MAX_PLY - ply && child[i] != 0) {
    line[i + 1] = child[i];
    ++i;
  }
  line[i + 1] = 0;
}

inline void NoteMove(ModernState& s, int ply, const Position& position, Move m) {
  ModernPly& ss = s.stack[ply + STACK_OFFSET];
  ss.move = m;
  ss.piece_square = m != 0 ? PieceSquareOf(position, m) : PIECE_SQUARES;
}

// A cutoff's lesson: the move that refuted the node gains, the quiet moves
// (or captures) tried before it lose.
void RecordCutoff(ModernState& s, int ply, const Position& position, int depth, Move best, const Move* quiets,
                  int quiet_count, const Move* captures, int capture_count) {
  const int bonus = Min(32 * depth * depth + 64 * depth, 2400);
  ModernPly* ss = &s.stack[ply + STACK_OFFSET];
  const int side = position.white_to_move;
  if (IsQuiet(best)) {
    if (ss->killers[0] != best) {
      ss->killers[1] = ss->killers[0];
      ss->killers[0] = best;
    }
    s.counter_moves[ss[-1].piece_square] = best;
    const int piece_square = PieceSquareOf(position, best);
    AddHistory(s.butterfly[side][best & 0xfff], bonus);
    AddHistory(s.continuation[ss[-1].piece_square][piece_square], bonus);
    AddHistory(s.continuation[ss[-2].piece_square][piece_square], bonus);
    for (int i = 0; i < quiet_count; ++i) {
      const Move m = quiets[i];
      const int ps = PieceSquareOf(position, m);
      AddHistory(s.butterfly[side][m & 0xfff], -bonus);
      AddHistory(s.continuation[ss[-1].piece_square][ps], -bonus);
      AddHistory(s.continuation[ss[-2].piece_square][ps], -bonus);
    }
  } else {
    AddHistory(s.capture_history[PieceSquareOf(position, best)][MoveCaptured(best)], bonus);
  }
  for (int i = 0; i < capture_count; ++i) {
    const Move m = captures[i];
    AddHistory(s.capture_history[PieceSquareOf(position, m)][MoveCaptured(m)], -bonus);
  }
}

// --- The clock ---------------------------------------------------------
//
// Under the modern clock's plan (a soft limit after which no iteration
// begins, below a hard one) the soft limit is scaled by how settled the
// search is: less while the best move stays, more after it changed or the
// score fell. An iteration that could not end before the deadline is not
// begun, and a running one ends at it: three scaled soft limits, never
// past the hard limit. A fixed time per move (soft and hard limits
// equal) and a search without a clock keep the plain rules.

inline bool TimedByPlan(const SearchLimits& limits) {
  return limits.soft_ends_iterations && !limits.pondering && limits.soft_limit < limits.hard_limit;
}

// Whether the clock can end this search (not pondering, analysing or a
// search to a depth or a number of nodes alone).
inline bool ClockBounds(const SearchLimits& limits) {
  return !limits.pondering && (limits.soft_limit != 0 || limits.hard_limit != 0);
}

inline unsigned long ElapsedCentiseconds(const SearchThread& t) {
  return CentisecondsBetween(t.limits->start_ms, t.observer->wall_clock_ms(t.observer->context));
}

inline unsigned long ScaledSoftLimit(const SearchThread& t) {
  return (unsigned long)((unsigned long long)t.limits->soft_limit * unsigned(t.modern.time_scale) / 100);
}

inline unsigned long Deadline(const SearchThread& t) {
  const unsigned long long deadline = (unsigned long long)ScaledSoftLimit(t) * 3;
  return deadline < t.limits->hard_limit ? (unsigned long)deadline : t.limits->hard_limit;
}

// The poll of the search (PollStops) and the deadline, which the main
// thread looks at once it has a move from a whole iteration.
inline bool ModernPollStops(SearchThread& t) {
  if (t.counters.search_nodes < t.poll_at) return false;
  if (PollStops(t)) return true;
  if (t.helper_number != 0 || t.iteration_depth <= 1 || !TimedByPlan(*t.limits)) return false;
  if (ElapsedCentiseconds(t) < Deadline(t)) return false;
  t.abort_search = 1;
  return true;
}

// The scale after an iteration whose best move has stood for settled
// iterations before it and whose score fell by fall.
int TimeScale(int settled, int fall) {
  int scale = settled == 0 ? 300 : settled == 1 ? 230 : settled < 4 ? 190 : 145;
  if (fall > 15) scale = scale * (100 + Min(fall, 120)) / 100;
  return scale;
}

// Whether the next iteration is not worth beginning: past the scaled soft
// limit, or predicted (from the last iteration's time and the growth of
// the iterations' nodes) to end past the deadline.
bool NoTimeForNextIteration(const SearchThread& t, unsigned long iteration_start) {
  const unsigned long elapsed = ElapsedCentiseconds(t);
  if (elapsed >= ScaledSoftLimit(t)) return true;
  const double growth = t.branch_factor < 1.3 ? 1.3 : t.branch_factor > 4.0 ? 4.0 : t.branch_factor;
  const double predicted = double(elapsed - iteration_start) * growth;
  return double(elapsed) + predicted > double(Deadline(t));
}

template <bool PV>
int Quiesce(SearchThread& t, int ply, int alpha, int beta) {
  ModernState& s = t.modern;
  ++t.counters.search_nodes;
  ++t.counters.quiesce_nodes;
  if (PV) s.pv[ply][0] = 0;
  if (ply > t.selective_depth) t.selective_depth = ply;
  const Position& position = s.positions[ply];
  const int in_check = s.stack[ply + STACK_OFFSET].in_check;
  if (ply >= MODERN_MAX_PLY - 1) return in_check ? 0 : StaticScore(s, position);

  const TableEntry entry = ProbeTable(position, ply);
  if (!PV && entry.found && BoundCuts(entry, beta)) return entry.score;

  int best = NO_SCORE;
  int stand = NO_SCORE;
  if (!in_check) {
    stand = StaticScore(s, position);
    // A table bound on the right side is a better guess than the static score.
    if (entry.found && (entry.bound == HASH_EXACT || (entry.bound == HASH_LOWER) == (entry.score > stand)))
      stand = entry.score;
    if (stand >= beta) return stand;
    if (stand > alpha) alpha = stand;
    best = stand;
  }

  StartPicker(s, ply, entry.found ? entry.move : 0, !in_check);
  Position& child = s.positions[ply + 1];
  Move best_move = 0;
  int legal = 0;
  const int original_alpha = alpha;
  for (Move m = NextPickedMove(s, position, ply, false); m != 0;
       m = NextPickedMove(s, position, ply, false)) {
    // A capture whose victim cannot bring the score back to alpha is left out.
    if (!in_check && MovePromotion(m) == 0 && stand + PIECE_VALUES[MoveCaptured(m)] + 180 <= alpha) continue;
    CopyPosition(child, position);
    MakeMove(child, m, t.key_history);
    if (LeftInCheck(child)) continue;
    ++legal;
    NoteMove(s, ply, position, m);
    s.stack[ply + 1 + STACK_OFFSET].in_check = StandsInCheck(child);
    const int v = -Quiesce<PV>(t, ply + 1, -beta, -alpha);
    if (t.abort_search) return 0;
    if (v > best) {
      best = v;
      if (v > alpha) {
        best_move = m;
        if (PV) ExtendModernPv(s, ply, m);
        if (v >= beta) break;
        alpha = v;
      }
    }
  }
  if (in_check && legal == 0) return MatedAt(ply);
  const int bound = best >= beta ? HASH_LOWER : PV && best > original_alpha ? HASH_EXACT : HASH_UPPER;
  StoreTable(position, ply, 0, best, bound, best_move);
  return best;
}

template <bool PV>
int Search(SearchThread& t, int ply, int alpha, int beta, int depth, bool cut_node) {
  ModernState& s = t.modern;
  ModernPly* ss = &s.stack[ply + STACK_OFFSET];
  if (depth <= 0) return Quiesce<PV>(t, ply, alpha, beta);
  ++t.counters.search_nodes;
  if (PV) s.pv[ply][0] = 0;
  if (ModernPollStops(t)) return 0;

  Position& position = s.positions[ply];
  const Move excluded = ss->excluded;
  if (!excluded) {
    if (IsDraw(position, t.key_history) || position.repeated) return 0;
    if (ply >= MODERN_MAX_PLY - 1) return ss->in_check ? 0 : StaticScore(s, position);
    // No mate found below can be shorter than one already in reach.
    alpha = Max(alpha, MatedAt(ply));
    beta = Min(beta, MatingAt(ply + 1));
    if (alpha >= beta) return alpha;
  }
  const int in_check = ss->in_check;

  const TableEntry entry = excluded ? TableEntry{false, 0, 0, 0, 0} : ProbeTable(position, ply);
  const Move table_move = entry.found ? entry.move : 0;
  if (!PV && entry.found && entry.depth >= depth && BoundCuts(entry, beta)) {
    ++t.counters.hash_hits;
    return entry.score;
  }

  // The static score, and whether it has risen since the side's last move.
  int eval = NO_SCORE;
  bool improving = false;
  if (in_check) {
    ss->static_eval = NO_SCORE;
  } else {
    if (!excluded) ss->static_eval = StaticScore(s, position);
    eval = ss->static_eval;
    if (entry.found && (entry.bound == HASH_EXACT || (entry.bound == HASH_LOWER) == (entry.score > eval)))
      eval = entry.score;
    improving = ss[-2].static_eval == NO_SCORE || ss->static_eval > ss[-2].static_eval;
  }
  ss[1].killers[0] = ss[1].killers[1] = 0;
  ss[1].excluded = 0;

  Position& child = s.positions[ply + 1];
  if (!PV && !in_check && !excluded) {
    // Reverse futility: far enough above beta that a quiet move cannot fall
    // back below it. Not against a beta that is a mate of the side to move: a
    // static score says nothing of escaping the mate.
    if (depth <= 8 && eval - 85 * (depth - improving) >= beta && eval < MATE_BOUND && beta > -MATE_BOUND)
      return eval;

    // Null move: the side to move passes; if that still holds beta, a move
    // will. The reduction grows with depth and with the margin over beta.
    if (ss[-1].move != 0 && eval >= beta && ss->static_eval >= beta - 20 * depth + 160 &&
        HasPieces(position) && ply >= s.null_move_min_ply && beta > -MATE_BOUND) {
      const int r = 3 + depth / 3 + Min((eval - beta) / 180, 3);
      CopyPosition(child, position);
      MakeNullMove(child, t.key_history);
      NoteMove(s, ply, position, 0);
      ss[1].in_check = 0;
      int v = -Search<false>(t, ply + 1, -beta, 1 - beta, depth - r, !cut_node);
      if (t.abort_search) return 0;
      if (v >= beta) {
        if (v > MATE_BOUND) v = beta;
        ++t.counters.fail_high_null;
        if (depth < 12 || s.null_move_min_ply != 0) return v;
        // Deep down, the cutoff is verified by a search without null moves
        // near the root of it (zugzwang).
        s.null_move_min_ply = ply + 3 * (depth - r) / 4;
        const int w = Search<false>(t, ply, beta - 1, beta, depth - r, false);
        s.null_move_min_ply = 0;
        if (t.abort_search) return 0;
        if (w >= beta) return v;
      }
    }
  }

  // No move from the table: a shallower search costs less than a search of
  // this depth in the wrong order, so the node is searched a ply less.
  if ((PV || cut_node) && depth >= 4 && table_move == 0) --depth;

  // Singular extension: when the table's move is better than every other by
  // a margin, it is searched a ply deeper. Tested before the move loop,
  // which the test's own search of this node would disturb.
  int table_move_extension = 0;
  if (depth >= 7 && table_move != 0 && !excluded && entry.bound != HASH_UPPER && entry.depth >= depth - 3 &&
      entry.score > -MATE_BOUND && entry.score < MATE_BOUND && ply < 2 * t.iteration_depth &&
      IsValidMove(position, table_move)) {
    const int singular_beta = entry.score - 2 * depth;
    ss->excluded = table_move;
    const int v = Search<false>(t, ply, singular_beta - 1, singular_beta, (depth - 1) / 2, cut_node);
    ss->excluded = 0;
    if (t.abort_search) return 0;
    if (v < singular_beta) table_move_extension = 1;
    else if (singular_beta >= beta) return singular_beta;  // several moves hold beta
  }

  Move quiets_tried[64];
  Move captures_tried[32];
  int quiet_count = 0, capture_count = 0;
  int best = NO_SCORE;
  Move best_move = 0;
  int move_count = 0;  // moves searched
  int seen = 0;        // legal moves met, searched or pruned
  const int original_alpha = alpha;
  const bool has_pieces = HasPieces(position);
  // Set once late-move pruning has begun: of the quiet moves left only the
  // checks are searched, so they need no ordering.
  bool late_quiets = false;
  StartPicker(s, ply, table_move, false);
  for (Move m = NextPickedMove(s, position, ply, false); m != 0;
       m = NextPickedMove(s, position, ply, late_quiets)) {
    if (m == excluded) continue;
    const bool quiet = IsQuiet(m);
    // Once late-move pruning has begun only quiet checks are searched.
    if (late_quiets && quiet && !MayGiveCheck(position, m)) {
#ifdef CHECK_FILTER
      CopyPosition(child, position);
      MakeMove(child, m, t.key_history);
      if (!LeftInCheck(child) && StandsInCheck(child)) __builtin_trap();
#endif
      ++seen;
      continue;
    }
    const int history = quiet ? QuietHistory(s, position, ply, m) : 0;
    // Shallow pruning, once a move has shown the node is not lost: first
    // what the exchange on the move's square condemns.
    const bool may_prune = best > -MATE_BOUND && has_pieces;
    const int reduced = Max(depth - 1 - Reduction(depth, seen + 1), 0);
    if (may_prune) {
      if (quiet ? reduced < 8 && position.StaticExchange(m) < -25 * reduced * reduced
                : depth < 7 && position.StaticExchange(m) < -90 * depth)
        continue;
    }

    CopyPosition(child, position);
    MakeMove(child, m, t.key_history);
    if (LeftInCheck(child)) continue;
    ++seen;
    const int gives_check = StandsInCheck(child);
    // Then quiet moves without a check: late ones, those that cannot lift
    // the static score to alpha (unless alpha is a mate, which no static
    // score reaches and a quiet move may still better), and those the
    // histories call bad.
    if (may_prune && quiet && !gives_check) {
      if (seen > LateMoveLimit(depth, improving)) {
        late_quiets = true;
        continue;
      }
      if (!in_check && reduced < 7 && alpha < MATE_BOUND && ss->static_eval + 110 + 110 * reduced <= alpha)
        continue;
      if (reduced < 3 && history < -2000 * depth) continue;
    }
    ++move_count;

    int extension = 0;
    if (m == table_move) extension = table_move_extension;
    if (extension == 0 && gives_check && ply < 2 * t.iteration_depth) extension = 1;
    const int new_depth = depth - 1 + extension;
    NoteMove(s, ply, position, m);
    ss[1].in_check = gives_check;
    // A move that a null-window search alone settles (one at or above a
    // beta that mate-distance pruning lowered, say) has no line below it.
    if (PV) s.pv[ply + 1][0] = 0;

    int v = 0;
    if (depth >= 2 && move_count > 1 + (PV ? 1 : 0) && (quiet || !PV)) {
      int r = Reduction(depth, move_count);
      if (PV) --r;
      if (cut_node) r += 2;
      if (!improving) ++r;
      if (m == ss->killers[0] || m == ss->killers[1] || m == s.pickers[ply].counter) --r;
      if (gives_check) --r;
      if (quiet) r -= history / 6000;
      else r = r / 2;
      const int reduced = Max(1, Min(new_depth, new_depth - r));
      v = -Search<false>(t, ply + 1, -alpha - 1, -alpha, reduced, true);
      if (v > alpha && reduced < new_depth)
        v = -Search<false>(t, ply + 1, -alpha - 1, -alpha, new_depth, !cut_node);
    } else if (!PV || move_count > 1) {
      v = -Search<false>(t, ply + 1, -alpha - 1, -alpha, new_depth, !cut_node);
    }
    if (PV && (move_count == 1 || (v > alpha && v < beta)))
      v = -Search<true>(t, ply + 1, -beta, -alpha, new_depth, false);
    if (t.abort_search) return 0;

    if (v > best) {
      best = v;
      if (v > alpha) {
        best_move = m;
        if (PV) ExtendModernPv(s, ply, m);
        if (v >= beta) break;
        alpha = v;
      }
    }
    if (m != best_move) {
      if (quiet && quiet_count < 64) quiets_tried[quiet_count++] = m;
      else if (!quiet && capture_count < 32) captures_tried[capture_count++] = m;
    }
  }

  if (move_count == 0) {
    if (excluded) return alpha;
    return in_check ? MatedAt(ply) : 0;
  }
  if (best >= beta) {
    ++t.counters.fail_high;
    if (move_count == 1) ++t.counters.fail_high_first;
    RecordCutoff(s, ply, position, depth, best_move, quiets_tried, quiet_count, captures_tried,
                 capture_count);
  }
  if (!excluded) {
    const int bound = best >= beta ? HASH_LOWER : PV && best > original_alpha ? HASH_EXACT : HASH_UPPER;
    StoreTable(position, ply, depth, best, bound, best_move);
  }
  return best;
}

// --- The root ------------------------------------------------------------

// The root's legal moves that the search may play, in generation order.
void CollectRootMoves(SearchThread& t) {
  ModernState& s = t.modern;
  Move moves[LEGAL_LIST_SIZE];
  const Move* end = GenerateLegalMoves(s.positions[0], moves);
  s.root_count = 0;
  for (const Move* m = moves; m != end && s.root_count < MODERN_MOVES; ++m) {
    if (t.limits->root_move_count > 0 && !IsRootMoveAllowed(t, *m)) continue;
    s.root_moves[s.root_count++] = {*m, NO_SCORE, 0};
  }
}

// The best line as the observer reads it: at most PV_LENGTH - 1 moves and
// the 0 that ends them.
void ReportModernLine(SearchThread& t, int depth, int score, const Move* line, ThinkingEvent event,
                      int rank) {
  Move report[PV_LENGTH + 1];
  int i = 0;
  for (; i < PV_LENGTH - 1 && line[i] != 0; ++i) report[i] = line[i];
  report[i] = 0;
  report[i + 1] = 0;
  ReportLine(t, depth, score, report, event, rank);
}

// One search of the root's moves with the window (alpha, beta): the moves
// in order, the first with the whole window, the others first with a null
// one. The best line goes to s.pv[0] when a move gets inside the window.
int SearchRoot(SearchThread& t, int depth, int alpha, int beta) {
  ModernState& s = t.modern;
  const Position& root = s.positions[0];
  Position& child = s.positions[1];
  int best = NO_SCORE;
  int searched = 0;
  t.root_move_done = 0;
  t.root_moves_searched = 0;
  for (int i = 0; i < s.root_count; ++i) {
    ModernRootMove& rm = s.root_moves[i];
    if (t.excluded_root_move_count > 0 && !IsRootMoveAllowed(t, rm.move)) continue;
    const Move m = rm.move;
    CopyPosition(child, root);
    MakeMove(child, m, t.key_history);
    t.current_move[0] = m;
    if (t.observer->root_move) t.observer->root_move(t.observer->context, depth, m, searched + 1);
    const int gives_check = StandsInCheck(child);
    NoteMove(s, 0, root, m);
    s.stack[1 + STACK_OFFSET].in_check = gives_check;
    const int new_depth = depth - 1 + gives_check;
    const int64_t nodes_before = t.counters.search_nodes;
    s.pv[1][0] = 0;
    int v;
    if (searched == 0) {
      v = -Search<true>(t, 1, -beta, -alpha, new_depth, false);
    } else {
      v = -Search<false>(t, 1, -alpha - 1, -alpha, new_depth, true);
      if (!t.abort_search && v > alpha) {
        t.root_score = v;
        const Move line[3] = {m, 0, 0};
        ReportLine(t, depth, v, line, ThinkingEvent::FAIL_HIGH, t.multipv_index + 1);
        v = -Search<true>(t, 1, -beta, -alpha, new_depth, false);
      }
    }
    if (t.abort_search) return best;
    rm.nodes += t.counters.search_nodes - nodes_before;
    rm.score = v;
    ++searched;
    t.root_move_done = 1;
    t.root_moves_searched = searched;
    if (v > best) {
      best = v;
      if (v > alpha) {
        ExtendModernPv(s, 0, m);
        t.root_score = v;
        if (v >= beta) break;
        alpha = v;
        ReportModernLine(t, depth, v, s.pv[0], ThinkingEvent::NEW_BEST, t.multipv_index + 1);
      }
    }
  }
  return best;
}

// The line's move first, then the others by the nodes they took (the
// harder to refute first), ties in their order so far.
void OrderRootMoves(ModernState& s, Move first) {
  for (int i = 1; i < s.root_count; ++i) {
    const ModernRootMove kept = s.root_moves[i];
    int j = i;
    for (; j > 0; --j) {
      const ModernRootMove& before = s.root_moves[j - 1];
      const bool ahead = kept.move == first || (before.move != first && kept.nodes > before.nodes);
      if (!ahead) break;
      s.root_moves[j] = before;
    }
    s.root_moves[j] = kept;
  }
  for (int i = 0; i < s.root_count; ++i) s.root_moves[i].nodes /= 2;
}

// One line of an iteration: the root searched in a window around the last
// score of the line, widened on the side it fails on until the score falls
// inside. Returns the score; s.pv[0] holds the line.
int AspirationSearch(SearchThread& t, int depth, int previous) {
  int delta = 18;
  int alpha = -INFINITE_SCORE, beta = INFINITE_SCORE;
  if (depth >= 4 && previous > -MATE_BOUND && previous < MATE_BOUND) {
    alpha = Max(previous - delta, -INFINITE_SCORE);
    beta = Min(previous + delta, INFINITE_SCORE);
  }
  for (;;) {
    const int v = SearchRoot(t, depth, alpha, beta);
    if (t.abort_search) return v;
    if (v <= alpha && alpha > -INFINITE_SCORE) {
      beta = (alpha + beta) / 2;
      alpha = Max(v - delta, -INFINITE_SCORE);
    } else if (v >= beta && beta < INFINITE_SCORE) {
      beta = Min(v + delta, INFINITE_SCORE);
    } else {
      return v;
    }
    delta += delta / 2 + 5;
    if (delta > 600) {
      alpha = -INFINITE_SCORE;
      beta = INFINITE_SCORE;
    }
  }
}

struct ModernLine {
  int score;
  Move line[MODERN_MAX_PLY + 1];
};

void CopyLine(Move* to, const Move* from) {
  int i = 0;
  for (; i < MODERN_MAX_PLY && from[i] != 0; ++i) to[i] = from[i];
  to[i] = 0;
}

}  // namespace

SearchResult ModernIterate(SearchThread& t, const Position& position, const uint64_t* history,
                           const SearchLimits& limits, const SearchObserver& observer) {
  BeginSearch(t, position, history, limits, observer);
  ModernState& s = t.modern;
  CopyPosition(s.positions[0], position);
  MarkRepetition(s.positions[0], t.key_history);
  std::memset(s.butterfly, 0, sizeof s.butterfly);
  std::memset(s.continuation, 0, sizeof s.continuation);
  std::memset(s.capture_history, 0, sizeof s.capture_history);
  std::memset(s.counter_moves, 0, sizeof s.counter_moves);
  ClearModernPawnCache(s.pawn_cache);
  for (ModernPly& row : s.stack) row = {0, PIECE_SQUARES, NO_SCORE, 0, 0, {0, 0}};
  s.stack[STACK_OFFSET].in_check = t.in_check[0];
  s.null_move_min_ply = 0;
  s.time_scale = 100;
  s.pv[0][0] = 0;
  CollectRootMoves(t);

  const int max_depth =
      limits.max_depth > MODERN_MAX_ITERATION_DEPTH ? MODERN_MAX_ITERATION_DEPTH : limits.max_depth;
  int lines = limits.multi_pv > MAX_MULTI_PV ? MAX_MULTI_PV : limits.multi_pv;
  if (lines < 1) lines = 1;
  if (lines > s.root_count) lines = s.root_count > 0 ? s.root_count : 1;
  static_assert(MAX_MULTI_PV <= MODERN_MOVES, "every line has a root move");
  // The lines of the last iteration and of the one in progress.
  ModernLine found[MAX_MULTI_PV];
  int found_scores[MAX_MULTI_PV];
  for (int i = 0; i < MAX_MULTI_PV; ++i) found_scores[i] = 0;

  if (s.root_count == 0) {
    if (!limits.pondering) ReportSearchError(t, "Error: mate or stalemate found at root!");
    t.last_score = t.in_check[0] ? -MATE_SCORE : 0;
  }
  // The last complete iteration's lines, for a level's choice among them.
  RootChoice choice = {};
  int64_t previous_count = 0;
  Move last_best = 0;
  int settled = 0;
  for (int depth = t.iteration_depth; depth <= max_depth && s.root_count > 0; ++depth) {
    if (t.helper_number != 0 && HelperSkipsDepth(t.helper_number, depth)) continue;
    if (depth > 1) t.root_score = t.last_score;
    if (depth > 1 && !TimedByPlan(limits) && SoftLimitPassed(t)) break;
    const int64_t start_count = t.counters.search_nodes;
    const unsigned long start_time = TimedByPlan(limits) ? ElapsedCentiseconds(t) : 0;
    ++t.counters.search_nodes;
    if (ModernPollStops(t)) break;
    t.iteration_depth = depth;

    int done = 0;
    t.excluded_root_move_count = 0;
    for (; done < lines; ++done) {
      t.multipv_index = done;
      const int v = AspirationSearch(t, depth, depth > 1 ? found_scores[done] : 0);
      if (t.abort_search) break;
      found[done].score = v;
      CopyLine(found[done].line, s.pv[0]);
      if (lines > 1) t.excluded_root_moves[t.excluded_root_move_count++] = s.pv[0][0];
    }
    t.multipv_index = 0;
    t.excluded_root_move_count = 0;
    if (t.abort_search) {
      // The best line stands: of this iteration once its first line is
      // done, else the one its first line's search has found so far (the
      // last iteration's until a move beats it).
      if (done > 0) CopyLine(s.pv[0], found[0].line);
      break;
    }
    // The lines in order of score, each reported.
    for (int i = 1; i < done; ++i) {
      for (int j = i; j > 0 && found[j].score > found[j - 1].score; --j) {
        const ModernLine kept = found[j];
        found[j] = found[j - 1];
        found[j - 1] = kept;
      }
    }
    for (int i = 0; i < done; ++i) {
      found_scores[i] = found[i].score;
      ReportModernLine(t, depth, found[i].score, found[i].line, ThinkingEvent::ITERATION_END, i + 1);
      NoteRootLine(choice, i, found[i].score, found[i].line);
    }
    CopyLine(s.pv[0], found[0].line);
    OrderRootMoves(s, found[0].line[0]);
    const int v = found[0].score;
    settled = found[0].line[0] == last_best ? settled + 1 : 0;
    last_best = found[0].line[0];
    s.time_scale = TimeScale(settled, depth > 1 ? t.last_score - v : 0);
    t.last_score = v;
    const int64_t count = t.counters.search_nodes - start_count;
    if (depth > 1 && previous_count > 0) t.branch_factor = double(count) / double(previous_count);
    previous_count = count;
    t.iteration_depth = depth + 1;
    // Under the clock a mate is searched a ply past its length, for a shorter
    // one; a search that only a depth, nodes or the user end goes on, as a
    // shorter mate may need more depth than that to be seen.
    if ((v > MATE_BOUND || v < -MATE_BOUND) && depth > MATE_SCORE - (v > 0 ? v : -v) && lines == 1 &&
        ClockBounds(limits))
      break;
    if (t.helper_number == 0 && TimedByPlan(limits) && NoTimeForNextIteration(t, start_time)) break;
  }

  const int picked = PickRootLine(limits.level, choice, position.hash_key);
  if (picked > 0) {
    s.pv[0][0] = choice.moves[picked][0];
    s.pv[0][1] = choice.moves[picked][1];
    s.pv[0][2] = 0;
  }

  // The root line as the original search's record holds it, for the driver.
  int i = 0;
  for (; i < PV_LENGTH - 1 && s.pv[0][i] != 0; ++i) t.pv[0][i] = s.pv[0][i];
  t.pv[0][i] = 0;

  return ResultOf(t, limits);
}
