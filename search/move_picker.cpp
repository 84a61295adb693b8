// The move picker: hands out the moves of one ply lazily in the order hash
// move, winning and even captures, two killers, quiet moves by history, then
// the rest in list order; and the killer and history memories it is fed with.
#include "search/move_picker.h"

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

// Changes of the history table, counted: while the count stands still, the
// history order of a ply's moves found once stays right. Most plies run
// their whole move loop without one (the children of a frontier node only
// search captures), so the order is sorted once instead of walked per move.
uint64_t history_changes = 0;

// Per ply: the list offsets of the moves with history above 0, in list order
// at first and then by falling history (ties in list order), the number of
// them, the next to hand out, and the history_changes they were taken at.
uint16_t history_slots[MAX_PLY + 1][MOVE_LIST_SIZE];
int history_count[MAX_PLY + 1];
int history_next[MAX_PLY + 1];
uint64_t history_taken_at[MAX_PLY + 1];

constexpr int HASH_MOVE_SCORE = -100000;  // keeps the hash move behind every capture

// The first slot holding the largest history value above 0, or nullptr.
// Erased slots (0) never qualify: they read history[0], the entry of a1-a1,
// which no move can raise above 0. The walk has no branch on the values.
Move* BestHistorySlot(Move* from, Move* end) {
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
void SortSlotsByHistory(const Move* list, uint16_t* slots, int n) {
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

void ResetMovePicker(int ply) {
  move_phase[ply] = PHASE_HASH_MOVE;
  move_next[ply] = move_list[ply];
  move_end[ply] = move_list[ply];
}

namespace {

// PHASE_REST: whatever is left, in list order; then 0.
inline Move NextListedMove(int ply) {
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

// The move of the phase the ply is in, moving on through the phases.
__attribute__((noinline)) Move NextMoveInPhase(const Position& position, int ply) {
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
      Move* const list = move_list[ply];
      uint16_t* const slots = history_slots[ply];
      int count = 0;
      // One walk erases the moves already handed out, finds the first slot
      // with the largest history value and notes every slot above 0.
      for (Move* slot = move_next[ply]; slot < end; ++slot) {
        const Move m = *slot;
        if (m == 0) continue;
        if (m == hash || m == k1 || m == k2) {
          *slot = 0;
          continue;
        }
        const int64_t value = history[m & 0xfff];
        if (value > 0) slots[count++] = uint16_t(slot - list);
        if (value > best_value) {
          best_value = value;
          best = slot;
        }
      }
      if (best != nullptr) {
        const Move m = *best;
        *best = 0;
        history_count[ply] = count;
        history_next[ply] = -1;  // not sorted yet
        history_taken_at[ply] = history_changes;
        move_phase[ply] = PHASE_HISTORY;
        return m;
      }
      move_phase[ply] = PHASE_REST;
      break;
    }
    case PHASE_HISTORY: {
      if (history_taken_at[ply] == history_changes) {
        Move* const list = move_list[ply];
        uint16_t* const slots = history_slots[ply];
        const int count = history_count[ply];
        int next = history_next[ply];
        if (next < 0) {
          SortSlotsByHistory(list, slots, count);
          next = 0;
        }
        // Slots handed out already (the first by the walk) read 0.
        while (next < count && list[slots[next]] == 0) ++next;
        if (next < count) {
          const Move m = list[slots[next]];
          list[slots[next]] = 0;
          history_next[ply] = next + 1;
          return m;
        }
        move_phase[ply] = PHASE_REST;
        break;
      }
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
  return NextListedMove(ply);
}

}  // namespace

// Most calls come in the last phase, which only walks the list: it is kept
// apart from the others so that it calls nothing and saves no registers.
Move NextMove(const Position& position, int ply) {
  if (move_phase[ply] == PHASE_REST) return NextListedMove(ply);
  return NextMoveInPhase(position, ply);
}

void RecordCutoff(int ply, int end, Move move) {
  if (MoveCaptured(move) != 0 || MovePromotion(move) != 0) return;
  if (move != killer1[ply]) {
    killer2[ply] = killer1[ply];
    killer1[ply] = move;
  }
  history[move & 0xfff] += int64_t(end) * end;
  ++history_changes;
}

void ClearKillersAndHistory() {
  std::memset(killer1, 0, sizeof(killer1));
  std::memset(killer2, 0, sizeof(killer2));
  std::memset(history, 0, sizeof(history));
  ++history_changes;
}
