// GenerateLegalMoves: the pseudo-legal moves in generator order, each kept
// only if the mover's king is safe after making it on a scratch copy (which
// writes no key history, so that search threads may call it at once); and
// CountLegalMoves, their number, counted set-wise where a move cannot expose
// the king and made and tested where it can.
#include "board/bits.h"
#include "board/make_move.h"
#include "board/masks.h"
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

// Whether the move leaves the mover's king safe, by making it on a copy.
inline bool LegalByMaking(const Position& p, Move move) {
  Position scratch;
  CopyPosition(scratch, p);
  MakeMoveUnrecorded(scratch, move);
  return !MoverInCheck(scratch);
}

// In check every pseudo-legal move is made and tested.
int CountInCheck(const Position& p) {
  Move candidates[1000];
  Move* end = GenerateCaptures(p, candidates);
  end = GenerateQuiets(p, end);
  int count = 0;
  for (const Move* m = candidates; m != end; ++m) count += LegalByMaking(p, *m);
  return count;
}

// The pawn moves of `pawns` other than en passant whose to-squares lie in
// `allowed`, counted set-wise: a promotion counts four moves.
template <int US>
int PawnMoves(const Position& p, Bitboard pawns, Bitboard allowed) {
  constexpr int THEM = 1 - US;
  const Bitboard their = PiecesOf<THEM>(p) & allowed;
  const Bitboard empty = ~p.occupied & allowed;
  if constexpr (US == WHITE) {
    const Bitboard promoting = pawns & RANK_7, others = pawns & ~RANK_7;
    const Bitboard single = (others << 8) & ~p.occupied;
    return 4 * (PopCount(((promoting & ~FILE_A) << 7) & their) +
                PopCount(((promoting & ~FILE_H) << 9) & their) + PopCount((promoting << 8) & empty)) +
           PopCount(((others & ~FILE_A) << 7) & their) + PopCount(((others & ~FILE_H) << 9) & their) +
           PopCount(single & allowed) + PopCount(((single & RANK_3) << 8) & empty);
  } else {
    const Bitboard promoting = pawns & RANK_2, others = pawns & ~RANK_2;
    const Bitboard single = (others >> 8) & ~p.occupied;
    return 4 * (PopCount(((promoting & ~FILE_A) >> 9) & their) +
                PopCount(((promoting & ~FILE_H) >> 7) & their) + PopCount((promoting >> 8) & empty)) +
           PopCount(((others & ~FILE_A) >> 9) & their) + PopCount(((others & ~FILE_H) >> 7) & their) +
           PopCount(single & allowed) + PopCount(((single & RANK_6) >> 8) & empty);
  }
}

// Out of check, most moves are counted set-wise without being made: a piece
// that is not pinned cannot uncover its king, and a pinned one is safe on
// the line between its king and the pinner. En passant (which empties two
// squares of a rank) is made and tested.
// Castling counts under the generator's own conditions.
template <int US>
int CountLegal(const Position& p) {
  constexpr int THEM = 1 - US;
  if (InCheck(p)) return CountInCheck(p);
  const int king = KingOf<US>(p);
  const Bitboard pinned = PinnedPieces<US>(p);
  const Bitboard open = ~PiecesOf<US>(p);
  int count = 0;
  for (Bitboard set = KnightsOf<US>(p) & ~pinned; set; set &= set - 1)
    count += PopCount(knight_attacks[FirstBit(set)] & open);
  for (Bitboard set = BishopsOf<US>(p); set; set &= set - 1) {
    const int from = FirstBit(set);
    const Bitboard allowed = pinned >> from & 1 ? ray_beyond[direction_table[king][from]][king] : open;
    count += PopCount(BishopAttacks(p, from) & open & allowed);
  }
  for (Bitboard set = RooksOf<US>(p); set; set &= set - 1) {
    const int from = FirstBit(set);
    const Bitboard allowed = pinned >> from & 1 ? ray_beyond[direction_table[king][from]][king] : open;
    count += PopCount(RookAttacks(p, from) & open & allowed);
  }
  for (Bitboard set = QueensOf<US>(p); set; set &= set - 1) {
    const int from = FirstBit(set);
    const Bitboard allowed = pinned >> from & 1 ? ray_beyond[direction_table[king][from]][king] : open;
    count += PopCount(QueenAttacks(p, from) & open & allowed);
  }
  const Bitboard pawns = PawnsOf<US>(p);
  count += PawnMoves<US>(p, pawns & ~pinned, ~Bitboard(0));
  for (Bitboard set = pawns & pinned; set; set &= set - 1) {
    const int from = FirstBit(set);
    count += PawnMoves<US>(p, square_bit[from], ray_beyond[direction_table[king][from]][king]);
  }
  if (p.enpassant_bitboard) {
    const int to = p.enpassant_square;
    const Bitboard others = pawns & (US ? ~RANK_7 : ~RANK_2);
    const Bitboard from_east = US ? ((others & ~FILE_H) << 9) : ((others & ~FILE_H) >> 7);
    const Bitboard from_west = US ? ((others & ~FILE_A) << 7) : ((others & ~FILE_A) >> 9);
    if (from_west & p.enpassant_bitboard)
      count += LegalByMaking(p, MoveWord(to - (US ? 7 : -9), to, PAWN, PAWN, 0));
    if (from_east & p.enpassant_bitboard)
      count += LegalByMaking(p, MoveWord(to - (US ? 9 : -7), to, PAWN, PAWN, 0));
  }
  // Out of check no enemy slider's line runs through the king, so a step is
  // safe exactly when its square is not attacked in p as it stands.
  for (Bitboard set = king_attacks[king] & open; set; set &= set - 1)
    count += !IsAttacked(p, FirstBit(set), THEM);
  if constexpr (US == WHITE) {
    count += p.WhiteOO && !(p.occupied & 0x60) && !IsAttacked(p, 4, THEM) && !IsAttacked(p, 5, THEM) &&
             !IsAttacked(p, 6, THEM);
    count += p.WhiteOOO && !(p.occupied & 0x0E) && !IsAttacked(p, 4, THEM) && !IsAttacked(p, 3, THEM) &&
             !IsAttacked(p, 2, THEM);
  } else {
    count += p.blackOO && !(p.occupied & (0x60ull << 56)) && !IsAttacked(p, 60, THEM) &&
             !IsAttacked(p, 61, THEM) && !IsAttacked(p, 62, THEM);
    count += p.blackOOO && !(p.occupied & (0x0Eull << 56)) && !IsAttacked(p, 60, THEM) &&
             !IsAttacked(p, 59, THEM) && !IsAttacked(p, 58, THEM);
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
    MakeMoveUnrecorded(scratch, *m);
    if (!MoverInCheck(scratch)) *out++ = *m;
  }
  return out;
}

int CountLegalMoves(const Position& p) {
  return p.white_to_move ? CountLegal<WHITE>(p) : CountLegal<BLACK>(p);
}
