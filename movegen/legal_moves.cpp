// GenerateLegalMoves: the pseudo-legal moves in generator order, each kept
// only if the mover's king is safe after making it on a scratch copy; and
// CountLegalMoves, their number, which makes only the moves that may expose
// the king.
#include "board/bits.h"
#include "board/make_move.h"
#include "board/position_copy.h"
#include "board/side_fields.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"

namespace {

// The first piece beyond square q on the line from the king through q, seen
// along the line family of direction d (0 when there is none).
inline Bitboard FirstBeyond(const Position& p, int q, int d) {
  Bitboard line;
  switch (d) {
    case DIR_NW:
    case DIR_SE:
      line = DiagA1Attacks(p, q);
      break;
    case DIR_NE:
    case DIR_SW:
      line = DiagH1Attacks(p, q);
      break;
    case DIR_N:
    case DIR_S:
      line = FileAttacks(p, q);
      break;
    default:
      line = RankAttacks(p, q);
      break;
  }
  return line & ray_beyond[d][q] & p.occupied;
}

// Pieces of the side to move that alone stand between their king and an
// enemy slider of the line's kind: moving them may expose the king.
template <int US>
Bitboard PinnedPieces(const Position& p) {
  constexpr int THEM = 1 - US;
  const int king = KingOf<US>(p);
  const Bitboard own = PiecesOf<US>(p);
  Bitboard pinned = 0;
  for (Bitboard set = BishopAttacks(p, king) & own; set; set &= set - 1) {
    const int q = FirstBit(set);
    if (FirstBeyond(p, q, direction_table[king][q]) & BishopsQueensOf<THEM>(p)) pinned |= Bitboard(1) << q;
  }
  for (Bitboard set = RookAttacks(p, king) & own; set; set &= set - 1) {
    const int q = FirstBit(set);
    if (FirstBeyond(p, q, direction_table[king][q]) & RooksQueensOf<THEM>(p)) pinned |= Bitboard(1) << q;
  }
  return pinned;
}

template <int US>
int CountLegal(const Position& p) {
  Move candidates[1000];
  Move* end = GenerateCaptures(p, candidates);
  end = GenerateQuiets(p, end);
  // In check every move is made and tested; otherwise only those that may
  // uncover the king or walk into an attack. Castling is generated only when
  // its squares are safe.
  const bool in_check = InCheck(p) != 0;
  const Bitboard pinned = in_check ? ~Bitboard(0) : PinnedPieces<US>(p);
  int count = 0;
  Position scratch;
  for (const Move* m = candidates; m != end; ++m) {
    const Move move = *m;
    const int piece = MovePiece(move);
    const bool risky = (pinned >> MoveFrom(move) & 1) ||
                       (piece == KING && move != (US ? WHITE_OO_MOVE : BLACK_OO_MOVE) &&
                        move != (US ? WHITE_OOO_MOVE : BLACK_OOO_MOVE)) ||
                       (piece == PAWN && MoveTo(move) == p.enpassant_square);
    if (!risky) {
      ++count;
      continue;
    }
    CopyPosition(scratch, p);
    MakeMove(scratch, move);
    if (!MoverInCheck(scratch)) ++count;
  }
  return count;
}

}  // namespace

Move* GenerateLegalMoves(const Position& p, Move* out) {
  Move candidates[1000];
  Move* end = GenerateCaptures(p, candidates);
  end = GenerateQuiets(p, end);
  Position scratch;
  for (const Move* m = candidates; m != end; ++m) {
    CopyPosition(scratch, p);
    MakeMove(scratch, *m);
    if (!MoverInCheck(scratch)) *out++ = *m;
  }
  return out;
}

int CountLegalMoves(const Position& p) {
  return p.white_to_move ? CountLegal<WHITE>(p) : CountLegal<BLACK>(p);
}
