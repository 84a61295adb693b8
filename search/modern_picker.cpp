// The modern style's move picker: staged generation, the next move chosen
// from the scored rest each time, since most nodes end after a few moves.
#include "search/modern_picker.h"

#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

namespace {

enum Stage {
  STAGE_TABLE_MOVE,
  STAGE_GENERATE_CAPTURES,
  STAGE_GOOD_CAPTURES,
  STAGE_KILLER1,
  STAGE_KILLER2,
  STAGE_COUNTER,
  STAGE_GENERATE_QUIETS,
  STAGE_QUIETS,
  STAGE_BAD_CAPTURES,
  STAGE_DONE,
};

inline bool IsQuietWord(Move m) { return MoveCaptured(m) == 0 && MovePromotion(m) == 0; }

// The index of the best score in [from, to), or -1 for an empty range.
inline int BestScored(const ModernPicker& picker, int from, int to) {
  int best = -1;
  int best_score = 0;
  for (int i = from; i < to; ++i) {
    if (best < 0 || picker.scores[i] > best_score) {
      best = i;
      best_score = picker.scores[i];
    }
  }
  return best;
}

// Takes the move at index out of the range by swapping it to picker.next.
inline Move TakeAt(ModernPicker& picker, int index) {
  const Move m = picker.moves[index];
  picker.moves[index] = picker.moves[picker.next];
  picker.scores[index] = picker.scores[picker.next];
  ++picker.next;
  return m;
}

// Whether a capture keeps at least its material: a victim worth the piece,
// or an exchange that comes out even or better.
inline bool KeepsMaterial(const Position& position, Move m) {
  if (PIECE_VALUES[MoveCaptured(m)] >= PIECE_VALUES[MovePiece(m)]) return true;
  return position.StaticExchange(m) >= 0;
}

// A killer or counter-move worth trying: quiet, not tried already, and a
// move of this position.
inline bool UsableQuiet(const ModernPicker& picker, const Position& position, Move m) {
  return m != 0 && m != picker.table_move && IsQuietWord(m) && IsValidMove(position, m);
}

}  // namespace

int QuietHistory(const ModernState& s, const Position& position, int ply, Move m) {
  const ModernPly* ss = &s.stack[ply + STACK_OFFSET];
  const int piece_square = PieceSquareOf(position, m);
  return s.butterfly[position.white_to_move][m & 0xfff] + s.continuation[ss[-1].piece_square][piece_square] +
         s.continuation[ss[-2].piece_square][piece_square];
}

void StartPicker(ModernState& s, int ply, Move table_move, bool captures_only) {
  ModernPicker& picker = s.pickers[ply];
  const ModernPly& ss = s.stack[ply + STACK_OFFSET];
  picker.count = picker.next = 0;
  picker.bad_count = picker.bad_next = 0;
  picker.stage = STAGE_TABLE_MOVE;
  picker.table_move = table_move;
  picker.quiets_only_captures = captures_only;
  picker.killers[0] = ss.killers[0];
  picker.killers[1] = ss.killers[1];
  picker.counter = s.counter_moves[s.stack[ply + STACK_OFFSET - 1].piece_square];
}

Move NextPickedMove(ModernState& s, const Position& position, int ply, bool in_order) {
  ModernPicker& picker = s.pickers[ply];
  for (;;) {
    switch (picker.stage) {
      case STAGE_TABLE_MOVE: {
        picker.stage = STAGE_GENERATE_CAPTURES;
        const Move m = picker.table_move;
        if (m == 0 || !IsValidMove(position, m)) {
          picker.table_move = 0;
          break;
        }
        if (picker.quiets_only_captures && IsQuietWord(m)) {
          picker.table_move = 0;
          break;
        }
        return m;
      }
      case STAGE_GENERATE_CAPTURES: {
        Move* const end = GenerateCaptures(position, picker.moves);
        int n = 0;
        for (Move* q = picker.moves; q < end; ++q) {
          const Move m = *q;
          if (m == picker.table_move) continue;
          picker.moves[n] = m;
          const int victim = MovePromotion(m) ? PIECE_VALUES[QUEEN] : PIECE_VALUES[MoveCaptured(m)];
          picker.scores[n] = victim * 16 +
                             s.capture_history[PieceSquareOf(position, m)][MoveCaptured(m)] / 32 -
                             PIECE_VALUES[MovePiece(m)] / 100;
          ++n;
        }
        picker.count = n;
        picker.stage = STAGE_GOOD_CAPTURES;
        break;
      }
      case STAGE_GOOD_CAPTURES: {
        const int index = BestScored(picker, picker.next, picker.count);
        if (index < 0) {
          picker.stage = picker.quiets_only_captures ? STAGE_DONE : STAGE_KILLER1;
          break;
        }
        const Move m = TakeAt(picker, index);
        if (KeepsMaterial(position, m)) return m;
        // A quiescence node never tries a losing capture.
        if (!picker.quiets_only_captures) picker.bad_captures[picker.bad_count++] = m;
        break;
      }
      case STAGE_KILLER1:
        picker.stage = STAGE_KILLER2;
        if (UsableQuiet(picker, position, picker.killers[0])) return picker.killers[0];
        picker.killers[0] = picker.killers[0] == picker.table_move ? 0 : picker.killers[0];
        break;
      case STAGE_KILLER2:
        picker.stage = STAGE_COUNTER;
        if (picker.killers[1] != picker.killers[0] && UsableQuiet(picker, position, picker.killers[1]))
          return picker.killers[1];
        break;
      case STAGE_COUNTER:
        picker.stage = STAGE_GENERATE_QUIETS;
        if (picker.counter != picker.killers[0] && picker.counter != picker.killers[1] &&
            UsableQuiet(picker, position, picker.counter))
          return picker.counter;
        break;
      case STAGE_GENERATE_QUIETS: {
        // Quiet moves follow the captures in the list.
        picker.next = picker.count;
        Move* const first = picker.moves + picker.count;
        Move* const end = GenerateQuiets(position, first);
        int n = picker.count;
        for (Move* q = first; q < end; ++q) {
          const Move m = *q;
          if (m == picker.table_move || m == picker.killers[0] || m == picker.killers[1] ||
              m == picker.counter)
            continue;
          picker.moves[n] = m;
          picker.scores[n] = IsQuietWord(m) ? QuietHistory(s, position, ply, m) : -3 * HISTORY_LIMIT;
          ++n;
        }
        picker.count = n;
        picker.stage = STAGE_QUIETS;
        break;
      }
      case STAGE_QUIETS: {
        // Late quiet moves are handed out as they stand: the search looks
        // only for the checks among them, in any order.
        const int index = in_order ? (picker.next < picker.count ? picker.next : -1)
                                   : BestScored(picker, picker.next, picker.count);
        if (index < 0) {
          picker.stage = STAGE_BAD_CAPTURES;
          break;
        }
        return TakeAt(picker, index);
      }
      case STAGE_BAD_CAPTURES:
        if (picker.bad_next < picker.bad_count) return picker.bad_captures[picker.bad_next++];
        picker.stage = STAGE_DONE;
        break;
      default:
        return 0;
    }
  }
}
