// Static exchange evaluation: the material outcome of a move on its
// to-square when both sides keep recapturing with their cheapest piece and
// each may stop when going on would lose.
#include "board/bits.h"
#include "board/side_fields.h"
#include "eval/evaluate.h"
#include "movegen/tables.h"

namespace {

// At most this many captures in a sequence. Every piece captures at most
// once, so a board of 32 pieces never needs more; the loop stops here
// regardless.
constexpr int MAX_GAINS = 32;

// The exchange so far. Backing the gains up from the last capture, each side
// taking the better of stopping and going on, gives min(b0, max(b1, min(b2,
// ...))) where bi is the material after capture i for the side that moved
// first (b0 the first gain). Read from the front, that nesting keeps the
// result within [low, high] whatever follows, and low and high are updated
// capture by capture: the same result without the list, and once the two
// meet the rest of the sequence cannot change it.
struct Exchange {
  Bitboard attackers;
  int balance;    // b of the last capture
  int on_target;  // value of the piece that made it
  int low, high;
  int count;  // captures so far
};

// The slider hidden behind square q on its line through target, of either
// colour, that joins the exchange once the piece on q has captured: the
// nearest piece beyond q, when it is a slider of the line's kind. The
// nearest piece is looked for only when such a slider stands somewhere
// beyond q.
inline Bitboard XrayBehind(const Position& p, int q, int target, Bitboard diagonal, Bitboard straight) {
  const int d = direction_table[q][target];
  if (!d) return 0;
  const int away = 9 - d;
  const Bitboard beyond = ray_beyond[away][q];
  const Bitboard behind = beyond & (IsDiagonal(d) ? diagonal : straight);
  if (!behind) return 0;
  const Bitboard pieces = beyond & p.occupied;  // not empty: behind is part of it
  const int nearest = NearestOnRay(away, pieces);
  return behind & square_bit[nearest];
}

// One recapture by side C with its cheapest attacker of the target (knights
// before bishops, and the highest square among pieces of one kind): the
// bounds take in the choice C had of stopping before it, the balance its
// capture, and the attackers lose the piece and gain the slider behind it.
// FIRST tells whether C moved first. False when the exchange is over: C has
// no attacker left, the captures are full or the bounds have met.
template <int C, bool FIRST>
inline bool RecaptureFor(const Position& p, Exchange& x, int target, Bitboard diagonal, Bitboard straight) {
  const Bitboard own = x.attackers & PiecesOf<C>(p);
  if (!own) return false;
  Bitboard candidates;
  int value;
  if ((candidates = own & PawnsOf<C>(p))) {
    value = PIECE_VALUES[PAWN];
  } else if ((candidates = own & KnightsOf<C>(p))) {
    value = PIECE_VALUES[KNIGHT];
  } else if ((candidates = own & BishopsOf<C>(p))) {
    value = PIECE_VALUES[BISHOP];
  } else if ((candidates = own & RooksOf<C>(p))) {
    value = PIECE_VALUES[ROOK];
  } else if ((candidates = own & QueensOf<C>(p))) {
    value = PIECE_VALUES[QUEEN];
  } else {
    candidates = own;  // the king is all that is left
    value = PIECE_VALUES[KING];
  }

  if (FIRST) {
    if (x.balance > x.low) x.low = x.balance;
    x.balance += x.on_target;
  } else {
    const int stop = x.balance > x.low ? x.balance : x.low;
    if (stop < x.high) x.high = stop;
    x.balance -= x.on_target;
  }
  if (x.low >= x.high) return false;
  const int square = LastBit(candidates);
  ++x.count;
  x.on_target = value;
  x.attackers &= ~square_bit[square];
  x.attackers |= XrayBehind(p, square, target, diagonal, straight);
  return x.count < MAX_GAINS;
}

}  // namespace

int Position::StaticExchange(Move m) const {
  const int target = MoveTo(m);
  const int from = MoveFrom(m);

  Exchange x;
  x.balance = piece_value[MoveCaptured(m)];
  x.on_target = piece_value[MovePiece(m)];
  if (const int promotion = MovePromotion(m)) {
    x.balance += piece_value[promotion] - piece_value[MovePiece(m)];
    x.on_target = piece_value[promotion];
  }

  const Bitboard diagonal = white_bishops_queens | black_bishops_queens;
  const Bitboard straight = white_rooks_queens | black_rooks_queens;
  x.attackers = (black_pawn_attacks[target] & white_pawns) | (white_pawn_attacks[target] & black_pawns) |
                (knight_attacks[target] & (white_knights | black_knights)) |
                (king_attacks[target] & (square_bit[white_king] | square_bit[black_king])) |
                (BishopAttacks(*this, target) & diagonal) | (RookAttacks(*this, target) & straight);
  x.attackers &= ~square_bit[from];
  x.attackers |= XrayBehind(*this, from, target, diagonal, straight);
  x.low = -INFINITE_SCORE * 8;
  x.high = INFINITE_SCORE * 8;
  x.count = 1;

  // The sides recapture in turn, each step written for its colour.
  if (white_to_move) {
    while (RecaptureFor<BLACK, false>(*this, x, target, diagonal, straight) &&
           RecaptureFor<WHITE, true>(*this, x, target, diagonal, straight)) {
    }
  } else {
    while (RecaptureFor<WHITE, false>(*this, x, target, diagonal, straight) &&
           RecaptureFor<BLACK, true>(*this, x, target, diagonal, straight)) {
    }
  }

  // The last capture ends the sequence; the first is the move itself and
  // always happens.
  const int last = x.balance > x.low ? x.balance : x.low;
  return last < x.high ? last : x.high;
}
