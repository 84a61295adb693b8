// GenerateQuiets: the pseudo-legal moves GenerateCaptures leaves out: piece
// moves to empty squares, pawn pushes, under-promotions and castling.
#include "board/bits.h"
#include "board/masks.h"
#include "board/side_fields.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"

namespace {

// Advances only its own copy of out, so the caller must store the returned pointer or the next
// moves overwrite these.
inline Move* PieceTargets(int from, int piece, Bitboard targets, Move* out) {
  ForEachSquare(targets, [&](int to) { *out++ = MoveWord(from, to, piece, 0, 0); });
  return out;
}

// Under-promotions onto the given to-squares, from = to - shift: rook,
// knight, bishop for each.
inline Move* UnderPromotions(const Position& p, Bitboard targets, int shift, Move* out) {
  ForEachSquare(targets, [&](int to) {
    // Board codes are negative for Black, so the sign is dropped. An empty to-square gives
    // captured 0, which lets pushes and captures share this helper.
    const int code = p.board[to] < 0 ? -p.board[to] : p.board[to];
    const Move base = MoveWord(to - shift, to, PAWN, code, 0);
    // The promotion field starts at bit 18 and is still 0 in base, so OR is enough to fill it.
    out[0] = base | Move(ROOK) << 18;
    out[1] = base | Move(KNIGHT) << 18;
    out[2] = base | Move(BISHOP) << 18;
    out += 3;
  });
  return out;
}

// For Black the shift is negative: a push to 44 with shift -8 gives from 52.
inline Move* Pushes(Bitboard targets, int shift, Move* out) {
  ForEachSquare(targets, [&](int to) { *out++ = MoveWord(to - shift, to, PAWN, 0, 0); });
  return out;
}

template <int US>
Move* Quiets(const Position& p, Move* out) {
  constexpr int THEM = 1 - US;
  const Bitboard empty = ~p.occupied;
  // Needed only for under-promotions that capture.
  const Bitboard their = PiecesOf<THEM>(p);
  ForEachSquare(KnightsOf<US>(p),
                [&](int from) { out = PieceTargets(from, KNIGHT, knight_attacks[from] & empty, out); });
  ForEachSquare(BishopsOf<US>(p),
                [&](int from) { out = PieceTargets(from, BISHOP, BishopAttacks(p, from) & empty, out); });
  ForEachSquare(RooksOf<US>(p),
                [&](int from) { out = PieceTargets(from, ROOK, RookAttacks(p, from) & empty, out); });
  ForEachSquare(QueensOf<US>(p),
                [&](int from) { out = PieceTargets(from, QUEEN, QueenAttacks(p, from) & empty, out); });
  const Bitboard pawns = PawnsOf<US>(p);
  if constexpr (US == WHITE) {
    // A pawn on its seventh rank must not reach Pushes, which would write a last-rank move without
    // a promotion.
    const Bitboard promoting = pawns & RANK_7, others = pawns & ~RANK_7;
    if (promoting) {
      // Without the file mask a pawn on a7 (48) would wrap round to h7 (55).
      out = UnderPromotions(p, ((promoting & ~FILE_A) << 7) & their, 7, out);
      out = UnderPromotions(p, ((promoting & ~FILE_H) << 9) & their, 9, out);
      out = UnderPromotions(p, (promoting << 8) & empty, 8, out);
    }
    const Bitboard single = (others << 8) & empty;
    out = Pushes(single, 8, out);
    // A single push that lands on the third rank started on the second, and its middle square is
    // known to be empty: 12 to 20 to 28, and 28 - 16 gives back 12.
    out = Pushes(((single & RANK_3) << 8) & empty, 16, out);
    // All three king squares are tested here because a check test after the move sees only the
    // square where the king lands.
    if (p.WhiteOO && !(p.occupied & 0x60) && !IsAttacked(p, 4, BLACK) && !IsAttacked(p, 5, BLACK) &&
        !IsAttacked(p, 6, BLACK))
      *out++ = WHITE_OO_MOVE;
    // Square 1 must be empty for the rook to pass, but it may be attacked, since the king never
    // crosses it.
    if (p.WhiteOOO && !(p.occupied & 0x0E) && !IsAttacked(p, 4, BLACK) && !IsAttacked(p, 3, BLACK) &&
        !IsAttacked(p, 2, BLACK))
      *out++ = WHITE_OOO_MOVE;
  } else {
    const Bitboard promoting = pawns & RANK_2, others = pawns & ~RANK_2;
    if (promoting) {
      out = UnderPromotions(p, ((promoting & ~FILE_A) >> 9) & their, -9, out);
      out = UnderPromotions(p, ((promoting & ~FILE_H) >> 7) & their, -7, out);
      out = UnderPromotions(p, (promoting >> 8) & empty, -8, out);
    }
    const Bitboard single = (others >> 8) & empty;
    out = Pushes(single, -8, out);
    out = Pushes(((single & RANK_6) >> 8) & empty, -16, out);
    if (p.blackOO && !(p.occupied & (0x60ull << 56)) && !IsAttacked(p, 60, WHITE) &&
        !IsAttacked(p, 61, WHITE) && !IsAttacked(p, 62, WHITE))
      *out++ = BLACK_OO_MOVE;
    if (p.blackOOO && !(p.occupied & (0x0Eull << 56)) && !IsAttacked(p, 60, WHITE) &&
        !IsAttacked(p, 59, WHITE) && !IsAttacked(p, 58, WHITE))
      *out++ = BLACK_OOO_MOVE;
  }
  const int king = KingOf<US>(p);
  // These steps may land on attacked squares; unlike castling, they still need the king-safety
  // test.
  return PieceTargets(king, KING, king_attacks[king] & empty, out);
}

}  // namespace

Move* GenerateQuiets(const Position& p, Move* out) {
  return p.white_to_move ? Quiets<WHITE>(p, out) : Quiets<BLACK>(p, out);
}
