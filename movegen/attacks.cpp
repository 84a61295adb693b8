// Attack queries, the check test, the king-safety rule after a move, the
// attack set of a square's piece, and the validity test for stored words.
#include "movegen/attacks.h"

#include "board/bits.h"
#include "board/side_fields.h"
#include "movegen/tables.h"

namespace {

template <int BY>
inline int IsAttackedBy(const Position& p, int s) {
  if ((BY ? black_pawn_attacks[s] : white_pawn_attacks[s]) & PawnsOf<BY>(p)) return 1;
  if (knight_attacks[s] & KnightsOf<BY>(p)) return 1;
  if (BishopAttacks(p, s) & BishopsQueensOf<BY>(p)) return 1;
  if (RookAttacks(p, s) & RooksQueensOf<BY>(p)) return 1;
  return (king_attacks[s] >> KingOf<BY>(p)) & 1;
}

// Castling as the generators write it: the right, the empty squares between
// king and rook, and the king's three squares not attacked by the other side.
int CastlingAllowed(const Position& p, Move m) {
  if (p.white_to_move) {
    if (m == WHITE_OO_MOVE)
      return p.WhiteOO && !p.board[5] && !p.board[6] && !IsAttackedBy<BLACK>(p, 4) &&
             !IsAttackedBy<BLACK>(p, 5) && !IsAttackedBy<BLACK>(p, 6);
    return p.WhiteOOO && !p.board[1] && !p.board[2] && !p.board[3] && !IsAttackedBy<BLACK>(p, 4) &&
           !IsAttackedBy<BLACK>(p, 3) && !IsAttackedBy<BLACK>(p, 2);
  }
  if (m == BLACK_OO_MOVE)
    return p.blackOO && !p.board[61] && !p.board[62] && !IsAttackedBy<WHITE>(p, 60) &&
           !IsAttackedBy<WHITE>(p, 61) && !IsAttackedBy<WHITE>(p, 62);
  return p.blackOOO && !p.board[57] && !p.board[58] && !p.board[59] && !IsAttackedBy<WHITE>(p, 60) &&
         !IsAttackedBy<WHITE>(p, 59) && !IsAttackedBy<WHITE>(p, 58);
}

}  // namespace

int IsAttacked(const Position& p, int square, int by_white) {
  return by_white ? IsAttackedBy<WHITE>(p, square) : IsAttackedBy<BLACK>(p, square);
}

int InCheck(const Position& p) {
  return p.white_to_move ? IsAttackedBy<BLACK>(p, p.white_king) : IsAttackedBy<WHITE>(p, p.black_king);
}

int MoverInCheck(const Position& c) {
  return c.white_to_move ? IsAttackedBy<WHITE>(c, c.black_king) : IsAttackedBy<BLACK>(c, c.white_king);
}

namespace {

// 1 when a slider of side BY stands first on the ray from square s in
// direction d (1..8) in c: the nearest piece on the ray is a slider of the
// ray's kind. Such a slider is rarely on the ray at all, which the first
// test settles without a jump table.
template <int BY>
inline int SliderOnRay(const Position& c, int s, int d) {
  const Bitboard ray = ray_beyond[d][s];
  const Bitboard sliders = ray & (IsDiagonal(d) ? BishopsQueensOf<BY>(c) : RooksQueensOf<BY>(c));
  if (!sliders) return 0;
  return (sliders & square_bit[NearestOnRay(d, ray & c.occupied)]) != 0;
}

// En passant also empties the victim's square; castling moves a rook too.
inline bool MovesMoreThanOnePiece(const Position& p, Move m) {
  // The mover and captured fields side by side: a pawn taking a pawn.
  constexpr Move PAWN_TAKES_PAWN = Move(PAWN) | Move(PAWN) << 3;
  return MovePiece(m) == KING || (((m >> 12) & 63) == PAWN_TAKES_PAWN && MoveTo(m) == p.enpassant_square);
}

template <int US>
inline int MoverInCheckAfterFor(const Position& p, const Position& c, Move m, int was_in_check) {
  constexpr int THEM = 1 - US;
  const int king = KingOf<US>(c);
  // A king move (castling included), an escape from check or en passant: the full test.
  if (was_in_check || MovesMoreThanOnePiece(p, m)) return IsAttackedBy<THEM>(c, king);
  // Otherwise only a slider behind the emptied from-square can reach the king.
  const int d = direction_table[king][MoveFrom(m)];
  return d ? SliderOnRay<THEM>(c, king, d) : 0;
}

template <int US>
inline int InCheckAfterFor(const Position& p, const Position& c, Move m) {
  constexpr int THEM = 1 - US;
  const int king = KingOf<THEM>(c);
  if (MovesMoreThanOnePiece(p, m)) return IsAttackedBy<US>(c, king);
  // The piece on the to-square (a promotion's new piece included) ...
  const int to = MoveTo(m);
  const int code = US ? c.board[to] : -c.board[to];
  if (code == PAWN) {
    if (((US ? white_pawn_attacks[to] : black_pawn_attacks[to]) >> king) & 1) return 1;
  } else if (code == KNIGHT) {
    if ((knight_attacks[to] >> king) & 1) return 1;
  } else if (const int line = direction_table[king][to]) {
    // A slider on a line of its kind with the king: checking when it is
    // the nearest piece on the king's ray towards it.
    const bool diagonal = IsDiagonal(line);
    if (code == QUEEN || (code == BISHOP) == diagonal) {
      const Bitboard pieces = ray_beyond[line][king] & c.occupied;  // holds the to-square
      if (NearestOnRay(line, pieces) == to) return 1;
    }
  }
  // ... or a slider behind the emptied from-square.
  const int d = direction_table[king][MoveFrom(m)];
  return d ? SliderOnRay<US>(c, king, d) : 0;
}

}  // namespace

int MoverInCheckAfter(const Position& p, const Position& c, Move m, int was_in_check) {
  return p.white_to_move ? MoverInCheckAfterFor<WHITE>(p, c, m, was_in_check)
                         : MoverInCheckAfterFor<BLACK>(p, c, m, was_in_check);
}

int InCheckAfter(const Position& p, const Position& c, Move m) {
  return p.white_to_move ? InCheckAfterFor<WHITE>(p, c, m) : InCheckAfterFor<BLACK>(p, c, m);
}

Bitboard PieceAttacks(const Position& p, int square) {
  const int code = p.board[square];
  switch (code < 0 ? -code : code) {
    case PAWN:
      return code > 0 ? white_pawn_attacks[square] : black_pawn_attacks[square];
    case BISHOP:
      return BishopAttacks(p, square);
    case KNIGHT:
      return knight_attacks[square];
    case ROOK:
      return RookAttacks(p, square);
    case QUEEN:
      return QueenAttacks(p, square);
    case KING:
      return king_attacks[square];
    default:
      return 0;
  }
}

// Accepts exactly the words that GenerateCaptures or GenerateQuiets could
// write for the piece on the from-square. Stored words (table moves, killers,
// a loaded hash file) may be anything, so every field is checked before the
// word can reach MakeMove: the leaper and pawn-capture geometry, the
// promotion field, and codes the record can hold.
int IsValidMove(const Position& p, Move m) {
  if (m >> 21) return 0;
  const int from = MoveFrom(m), to = MoveTo(m);
  const int piece = MovePiece(m), captured = MoveCaptured(m), promotion = MovePromotion(m);
  const int white = p.white_to_move;
  if (piece == EMPTY || p.board[from] != (white ? piece : -piece)) return 0;
  if (captured > QUEEN) return 0;  // a king is never taken; 7 is no piece
  const Bitboard to_bit = square_bit[to];

  if (piece == PAWN) {
    const int last_rank = white ? RankOf(to) == 7 : RankOf(to) == 0;
    if (last_rank ? promotion < BISHOP || promotion > QUEEN : promotion != 0) return 0;
    const int step = white ? 8 : -8;
    if (to == from + step) return captured == 0 && p.board[to] == 0;
    if (to == from + 2 * step)
      return RankOf(from) == (white ? 1 : 6) && captured == 0 && p.board[from + step] == 0 &&
             p.board[to] == 0;
    const Bitboard targets = white ? white_pawn_attacks[from] : black_pawn_attacks[from];
    if (!(targets & to_bit) || captured == 0) return 0;
    if (to == p.enpassant_square && p.board[to] == 0) return captured == PAWN;
  } else {
    if (promotion) return 0;
    switch (piece) {
      case KNIGHT:
        if (!(knight_attacks[from] & to_bit)) return 0;
        break;
      case BISHOP:
      case ROOK:
      case QUEEN:
        if (!(PieceAttacks(p, from) & to_bit)) return 0;
        break;
      case KING:
        if (white ? m == WHITE_OO_MOVE || m == WHITE_OOO_MOVE : m == BLACK_OO_MOVE || m == BLACK_OOO_MOVE)
          return CastlingAllowed(p, m);
        if (!(king_attacks[from] & to_bit)) return 0;
        break;
      default:
        return 0;
    }
  }
  return p.board[to] == (white ? -captured : captured);
}
