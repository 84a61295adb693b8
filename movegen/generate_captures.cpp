// GenerateCaptures: every pseudo-legal capture, every queen promotion and
// every en-passant capture of the side to move, in a fixed order.
#include "board/bits.h"
#include "board/masks.h"
#include "board/side_fields.h"
#include "movegen/generate.h"
#include "movegen/tables.h"

namespace {

// The piece code on a square that holds a piece of the side not to move,
// US being the side to move, or nothing (0).
template <int US>
inline int CodeAt(const Position& p, int square) {
  return US ? -p.board[square] : p.board[square];
}

// Pawn moves whose to-squares are given set-wise; from = to - shift.
template <int US>
inline Move* PawnTargets(const Position& p, Bitboard targets, int shift, int promotion, Move* out) {
  ForEachSquare(targets,
                [&](int to) { *out++ = MoveWord(to - shift, to, PAWN, CodeAt<US>(p, to), promotion); });
  return out;
}

// En-passant targets are empty squares, so CodeAt is 0 there: captured 1.
template <int US>
inline Move* PawnCaptures(const Position& p, Bitboard targets, int shift, Move* out) {
  ForEachSquare(targets, [&](int to) {
    const int code = CodeAt<US>(p, to);
    *out++ = MoveWord(to - shift, to, PAWN, code ? code : PAWN, 0);
  });
  return out;
}

template <int US>
inline Move* PieceTargets(int from, int piece, const Position& p, Bitboard targets, Move* out) {
  ForEachSquare(targets, [&](int to) { *out++ = MoveWord(from, to, piece, CodeAt<US>(p, to), 0); });
  return out;
}

template <int US>
__attribute__((always_inline)) inline Move* Captures(const Position& p, Move* out) {
  constexpr int THEM = 1 - US;
  const Bitboard their = PiecesOf<THEM>(p);
  const Bitboard pawns = PawnsOf<US>(p);
  if constexpr (US == WHITE) {
    const Bitboard promoting = pawns & RANK_7, others = pawns & ~RANK_7;
    const Bitboard capturable = their | p.enpassant_bitboard;
    if (promoting) {
      out = PawnTargets<US>(p, ((promoting & ~FILE_A) << 7) & their, 7, QUEEN, out);
      out = PawnTargets<US>(p, ((promoting & ~FILE_H) << 9) & their, 9, QUEEN, out);
      out = PawnTargets<US>(p, (promoting << 8) & ~p.occupied, 8, QUEEN, out);
    }
    out = PawnCaptures<US>(p, ((others & ~FILE_A) << 7) & capturable, 7, out);
    out = PawnCaptures<US>(p, ((others & ~FILE_H) << 9) & capturable, 9, out);
  } else {
    const Bitboard promoting = pawns & RANK_2, others = pawns & ~RANK_2;
    const Bitboard capturable = their | p.enpassant_bitboard;
    if (promoting) {
      out = PawnTargets<US>(p, ((promoting & ~FILE_A) >> 9) & their, -9, QUEEN, out);
      out = PawnTargets<US>(p, ((promoting & ~FILE_H) >> 7) & their, -7, QUEEN, out);
      out = PawnTargets<US>(p, (promoting >> 8) & ~p.occupied, -8, QUEEN, out);
    }
    out = PawnCaptures<US>(p, ((others & ~FILE_A) >> 9) & capturable, -9, out);
    out = PawnCaptures<US>(p, ((others & ~FILE_H) >> 7) & capturable, -7, out);
  }
  ForEachSquare(KnightsOf<US>(p), [&](int from) {
    out = PieceTargets<US>(from, KNIGHT, p, knight_attacks[from] & their, out);
  });
  ForEachSquare(BishopsOf<US>(p), [&](int from) {
    out = PieceTargets<US>(from, BISHOP, p, BishopAttacks(p, from) & their, out);
  });
  ForEachSquare(RooksOf<US>(p),
                [&](int from) { out = PieceTargets<US>(from, ROOK, p, RookAttacks(p, from) & their, out); });
  ForEachSquare(QueensOf<US>(p), [&](int from) {
    out = PieceTargets<US>(from, QUEEN, p, QueenAttacks(p, from) & their, out);
  });
  const int king = KingOf<US>(p);
  return PieceTargets<US>(king, KING, p, king_attacks[king] & their, out);
}

}  // namespace

Move* GenerateCaptures(const Position& p, Move* out) {
  return p.white_to_move ? Captures<WHITE>(p, out) : Captures<BLACK>(p, out);
}
