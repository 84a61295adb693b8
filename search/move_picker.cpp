// The move picker: hands out the moves of one ply lazily in the order hash
// move, winning and even captures, two killers, quiet moves by history, then
// the rest in list order; and the killer and history memories it is fed with.
#include "search/move_picker.h"

#include <cstddef>
#include <cstring>

#include "driver/log_files.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "search/search_state.h"

int move_phase[MAX_PLY + 1];
Move move_list[MAX_PLY + 1][MOVE_LIST_SIZE];
Move* move_end[MAX_PLY + 1];
Move* move_next[MAX_PLY + 1];
int good_captures[MAX_PLY + 1];
Move killer1[MAX_PLY + 1];
Move killer2[MAX_PLY + 1];
int64_t history[4096];
int capture_scores[MOVE_LIST_SIZE];

namespace {

constexpr int HASH_MOVE_SCORE = -100000;  // keeps the hash move behind every capture

// The first slot holding the largest history value above 0, or nullptr.
// Erased slots (0) never qualify: they read history[0], the entry of a1-a1,
// which no move can raise above 0. The walk has no branch on the values.
Move* BestHistorySlot(Move* from, Move* end) {
  const std::ptrdiff_t n = end - from;
  std::ptrdiff_t best = -1;
  int64_t best_value = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const int64_t value = history[from[i] & 0xfff];
    const bool better = value > best_value;
    best_value = better ? value : best_value;
    best = better ? i : best;
  }
  return best < 0 ? nullptr : from + best;
}

}  // namespace

void SortByScore(Move* moves, int* scores, int n) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      if (scores[i] < scores[i + 1]) {
        const int s = scores[i];
        scores[i] = scores[i + 1];
        scores[i + 1] = s;
        const Move m = moves[i];
        moves[i] = moves[i + 1];
        moves[i + 1] = m;
        swapped = true;
      }
    }
  }
}

void ResetMovePicker(int ply) {
  move_phase[ply] = PHASE_HASH_MOVE;
  move_next[ply] = move_list[ply];
  move_end[ply] = move_list[ply];
}

Move NextMove(const Position& position, int ply) {
  switch (move_phase[ply]) {
    case PHASE_HASH_MOVE:
      move_phase[ply] = PHASE_GENERATE_CAPTURES;
      if (hash_move[ply] != 0) {
        if (IsValidMove(position, hash_move[ply])) return hash_move[ply];
        ReportError("Bad hash move at ply %d", ply);
        hash_move[ply] = 0;
      }
      [[fallthrough]];
    case PHASE_GENERATE_CAPTURES: {
      move_phase[ply] = PHASE_GOOD_CAPTURES;
      Move* first = move_next[ply];
      move_end[ply] = GenerateCaptures(position, move_end[ply]);
      const int n = int(move_end[ply] - first);
      const Move hash = hash_move[ply];
      int good = 0;
      for (int i = 0; i < n; ++i) {
        const Move m = first[i];
        int score;
        if (m == hash) {
          score = HASH_MOVE_SCORE;
        } else {
          score = piece_value[MoveCaptured(m)] - piece_value[MovePiece(m)];
          if (score < 0) score = position.StaticExchange(m);
          if (score >= 0) ++good;
        }
        capture_scores[i] = score;
      }
      SortByScore(first, capture_scores, n);
      good_captures[ply] = good;
    }
      [[fallthrough]];
    case PHASE_GOOD_CAPTURES:
      if (good_captures[ply] > 0) {
        --good_captures[ply];
        return *move_next[ply]++;
      }
      [[fallthrough]];
    case PHASE_KILLER1: {
      const Move k = killer1[ply];
      if (k != 0 && k != hash_move[ply] && IsValidMove(position, k)) {
        move_phase[ply] = PHASE_KILLER2;
        return k;
      }
    }
      [[fallthrough]];
    case PHASE_KILLER2: {
      move_phase[ply] = PHASE_GENERATE_QUIETS;
      const Move k = killer2[ply];
      if (k != 0 && k != hash_move[ply] && IsValidMove(position, k)) return k;
    }
      [[fallthrough]];
    case PHASE_GENERATE_QUIETS: {
      move_end[ply] = GenerateQuiets(position, move_end[ply]);
      const Move hash = hash_move[ply], k1 = killer1[ply], k2 = killer2[ply];
      Move* const end = move_end[ply];
      Move* best = nullptr;
      int64_t best_value = 0;
      // One walk erases the moves already handed out and finds the first
      // slot with the largest history value.
      for (Move* slot = move_next[ply]; slot < end; ++slot) {
        const Move m = *slot;
        if (m == 0) continue;
        if (m == hash || m == k1 || m == k2) {
          *slot = 0;
          continue;
        }
        if (history[m & 0xfff] > best_value) {
          best_value = history[m & 0xfff];
          best = slot;
        }
      }
      if (best != nullptr) {
        const Move m = *best;
        *best = 0;
        move_phase[ply] = PHASE_HISTORY;
        return m;
      }
      move_phase[ply] = PHASE_REST;
      break;
    }
    case PHASE_HISTORY: {
      Move* best = BestHistorySlot(move_next[ply], move_end[ply]);
      if (best != nullptr) {
        const Move m = *best;
        *best = 0;
        return m;
      }
      move_phase[ply] = PHASE_REST;
      break;
    }
    case PHASE_REST:
      break;
    default:
      ReportError("Error: Illegal move_phase[ply].");
      return 0;
  }
  // PHASE_REST: whatever is left, in list order.
  Move* next = move_next[ply];
  Move* const end = move_end[ply];
  while (next < end && *next == 0) ++next;
  if (next == end) {
    move_next[ply] = next;
    return 0;
  }
  move_next[ply] = next + 1;
  return *next;
}

void RecordCutoff(int ply, int end, Move move) {
  if (MoveCaptured(move) != 0 || MovePromotion(move) != 0) return;
  if (move != killer1[ply]) {
    killer2[ply] = killer1[ply];
    killer1[ply] = move;
  }
  history[move & 0xfff] += int64_t(end) * end;
}

void ClearKillersAndHistory() {
  std::memset(killer1, 0, sizeof(killer1));
  std::memset(killer2, 0, sizeof(killer2));
  std::memset(history, 0, sizeof(history));
}
