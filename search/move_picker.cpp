// The move picker: hands out the moves of one ply lazily in the order hash
// move, winning and even captures, two killers, quiet moves by history, then
// the rest in list order; and the killer and history memories it is fed with.
#include "search/move_picker.h"

#include <cstring>

#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "search/search_thread.h"

namespace {

constexpr int HASH_MOVE_SCORE = -100000;  // keeps the hash move behind every capture

// The first slot holding the largest history value above 0, or nullptr.
// Erased slots (0) never qualify: they read history[0], the entry of a1-a1,
// which no move can raise above 0. The walk has no branch on the values.
Move* BestHistorySlot(const int64_t* history, Move* from, Move* end) {
  Move* best = nullptr;
  int64_t best_value = 0;
  Move* slot = from;
  // Two slots a step: the same walk with half the loop overhead.
  for (; end - slot >= 2; slot += 2) {
    const int64_t first = history[slot[0] & 0xfff], second = history[slot[1] & 0xfff];
    const bool first_better = first > best_value;
    best_value = first_better ? first : best_value;
    best = first_better ? slot : best;
    const bool second_better = second > best_value;
    best_value = second_better ? second : best_value;
    best = second_better ? slot + 1 : best;
  }
  if (slot < end && history[*slot & 0xfff] > best_value) best = slot;
  return best;
}

// Slot offsets in list order, sorted by falling history value with ties
// kept in list order: the order in which BestHistorySlot finds them while
// the values stand still.
void SortSlotsByHistory(const int64_t* history, const Move* list, uint16_t* slots, int n) {
  for (int i = 1; i < n; ++i) {
    const uint16_t slot = slots[i];
    const int64_t value = history[list[slot] & 0xfff];
    int j = i;
    for (; j > 0 && history[list[slots[j - 1]] & 0xfff] < value; --j) slots[j] = slots[j - 1];
    slots[j] = slot;
  }
}

}  // namespace

// Insertion: each entry moves up past the lower scores before it, never
// past an equal one, which keeps the sort stable.
void SortByScore(Move* moves, int* scores, int n) {
  for (int i = 1; i < n; ++i) {
    const int score = scores[i];
    const Move move = moves[i];
    int j = i;
    for (; j > 0 && scores[j - 1] < score; --j) {
      scores[j] = scores[j - 1];
      moves[j] = moves[j - 1];
    }
    scores[j] = score;
    moves[j] = move;
  }
}

void ResetMovePicker(SearchThread& t, int ply) {
  MovePicker& picker = t.picker;
  picker.move_phase[ply] = PHASE_HASH_MOVE;
  picker.move_next[ply] = picker.move_list[ply];
  picker.move_end[ply] = picker.move_list[ply];
}

namespace {

// PHASE_REST: whatever is left, in list order; then 0.
inline Move NextListedMove(MovePicker& picker, int ply) {
  Move* next = picker.move_next[ply];
  Move* const end = picker.move_end[ply];
  while (next < end && *next == 0) ++next;
  if (next == end) {
    picker.move_next[ply] = next;
    return 0;
  }
  picker.move_next[ply] = next + 1;
  return *next;
}

// The move of the phase the ply is in, moving on through the phases.
__attribute__((noinline)) Move NextMoveInPhase(SearchThread& t, const Position& position, int ply) {
  MovePicker& picker = t.picker;
  switch (picker.move_phase[ply]) {
    case PHASE_HASH_MOVE:
      picker.move_phase[ply] = PHASE_GENERATE_CAPTURES;
      if (t.hash_move[ply] != 0) {
        if (IsValidMove(position, t.hash_move[ply])) return t.hash_move[ply];
        ReportSearchError(t, "Bad hash move at ply %d", ply);
        t.hash_move[ply] = 0;
      }
      [[fallthrough]];
    case PHASE_GENERATE_CAPTURES: {
      picker.move_phase[ply] = PHASE_GOOD_CAPTURES;
      Move* first = picker.move_next[ply];
      picker.move_end[ply] = GenerateCaptures(position, picker.move_end[ply]);
      const int n = int(picker.move_end[ply] - first);
      const Move hash = t.hash_move[ply];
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
        picker.capture_scores[i] = score;
      }
      SortByScore(first, picker.capture_scores, n);
      picker.good_captures[ply] = good;
    }
      [[fallthrough]];
    case PHASE_GOOD_CAPTURES:
      if (picker.good_captures[ply] > 0) {
        --picker.good_captures[ply];
        return *picker.move_next[ply]++;
      }
      [[fallthrough]];
    case PHASE_KILLER1: {
      const Move k = picker.killer1[ply];
      if (k != 0 && k != t.hash_move[ply] && IsValidMove(position, k)) {
        picker.move_phase[ply] = PHASE_KILLER2;
        return k;
      }
    }
      [[fallthrough]];
    case PHASE_KILLER2: {
      picker.move_phase[ply] = PHASE_GENERATE_QUIETS;
      const Move k = picker.killer2[ply];
      if (k != 0 && k != t.hash_move[ply] && IsValidMove(position, k)) return k;
    }
      [[fallthrough]];
    case PHASE_GENERATE_QUIETS: {
      picker.move_end[ply] = GenerateQuiets(position, picker.move_end[ply]);
      const Move hash = t.hash_move[ply], k1 = picker.killer1[ply], k2 = picker.killer2[ply];
      Move* const end = picker.move_end[ply];
      Move* best = nullptr;
      int64_t best_value = 0;
      Move* const list = picker.move_list[ply];
      uint16_t* const slots = picker.history_slots[ply];
      int count = 0;
      // One walk erases the moves already handed out, finds the first slot
      // with the largest history value and notes every slot above 0. An
      // erased slot needs no test of its own: it reads history[0], which
      // stays 0.
      for (Move* slot = picker.move_next[ply]; slot < end; ++slot) {
        const Move m = *slot;
        if (m == hash || m == k1 || m == k2) {
          *slot = 0;
          continue;
        }
        const int64_t value = picker.history[m & 0xfff];
        if (value > 0) slots[count++] = uint16_t(slot - list);
        if (value > best_value) {
          best_value = value;
          best = slot;
        }
      }
      if (best != nullptr) {
        const Move m = *best;
        *best = 0;
        picker.history_count[ply] = count;
        picker.history_next[ply] = -1;  // not sorted yet
        picker.history_taken_at[ply] = picker.history_changes;
        picker.move_phase[ply] = PHASE_HISTORY;
        return m;
      }
      picker.move_phase[ply] = PHASE_REST;
      break;
    }
    case PHASE_HISTORY: {
      if (picker.history_taken_at[ply] == picker.history_changes) {
        Move* const list = picker.move_list[ply];
        uint16_t* const slots = picker.history_slots[ply];
        const int count = picker.history_count[ply];
        int next = picker.history_next[ply];
        if (next < 0) {
          SortSlotsByHistory(picker.history, list, slots, count);
          next = 0;
        }
        // Slots handed out already (the first by the walk) read 0.
        while (next < count && list[slots[next]] == 0) ++next;
        if (next < count) {
          const Move m = list[slots[next]];
          list[slots[next]] = 0;
          picker.history_next[ply] = next + 1;
          return m;
        }
        picker.move_phase[ply] = PHASE_REST;
        break;
      }
      Move* best = BestHistorySlot(picker.history, picker.move_next[ply], picker.move_end[ply]);
      if (best != nullptr) {
        const Move m = *best;
        *best = 0;
        return m;
      }
      picker.move_phase[ply] = PHASE_REST;
      break;
    }
    case PHASE_REST:
      break;
    default:
      ReportSearchError(t, "Error: Illegal move_phase[ply].");
      return 0;
  }
  return NextListedMove(picker, ply);
}

}  // namespace

// Most calls come in the last phase, which only walks the list: it is kept
// apart from the others so that it calls nothing and saves no registers.
Move NextMove(SearchThread& t, const Position& position, int ply) {
  if (t.picker.move_phase[ply] == PHASE_REST) return NextListedMove(t.picker, ply);
  return NextMoveInPhase(t, position, ply);
}

void RecordCutoff(MovePicker& picker, int ply, int end, Move move) {
  if (MoveCaptured(move) != 0 || MovePromotion(move) != 0) return;
  if (move != picker.killer1[ply]) {
    picker.killer2[ply] = picker.killer1[ply];
    picker.killer1[ply] = move;
  }
  picker.history[move & 0xfff] += int64_t(end) * end;
  ++picker.history_changes;
}

void ClearKillersAndHistory(MovePicker& picker) {
  std::memset(picker.killer1, 0, sizeof(picker.killer1));
  std::memset(picker.killer2, 0, sizeof(picker.killer2));
  std::memset(picker.history, 0, sizeof(picker.history));
  ++picker.history_changes;
}
