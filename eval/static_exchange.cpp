// Static exchange evaluation: the material outcome of a move on its
// to-square when both sides keep recapturing with their cheapest piece and
// each may stop when going on would lose.
#include <type_traits>

#include "board/bits.h"
#include "board/side_fields.h"
#include "eval/evaluate.h"
#include "movegen/tables.h"

namespace {

// One entry per capture of a sequence. Every piece captures at most once, so
// a board of 32 pieces never needs more; the loop stops here regardless.
constexpr int MAX_GAINS = 32;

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
// before bishops, and the highest square among pieces of one kind): notes
// the gain, takes the piece out of the attackers and adds the slider behind
// it. False when C has no attacker left or the gains are full.
template <int C>
inline bool RecaptureFor(const Position& p, Bitboard& attackers, int target, Bitboard diagonal,
                         Bitboard straight, int* gain, int& count, int& on_target) {
  const Bitboard own = attackers & PiecesOf<C>(p);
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

  const int square = LastBit(candidates);
  gain[count] = on_target - gain[count - 1];
  ++count;
  on_target = value;
  attackers &= ~square_bit[square];
  attackers |= XrayBehind(p, square, target, diagonal, straight);
  return count < MAX_GAINS;
}

}  // namespace

int Position::StaticExchange(Move m) const {
  const int target = MoveTo(m);
  const int from = MoveFrom(m);

  int gain[MAX_GAINS];
  gain[0] = piece_value[MoveCaptured(m)];
  int on_target = piece_value[MovePiece(m)];
  if (const int promotion = MovePromotion(m)) {
    gain[0] += piece_value[promotion] - piece_value[MovePiece(m)];
    on_target = piece_value[promotion];
  }

  const Bitboard diagonal = white_bishops_queens | black_bishops_queens;
  const Bitboard straight = white_rooks_queens | black_rooks_queens;
  Bitboard attackers = (black_pawn_attacks[target] & white_pawns) |
                       (white_pawn_attacks[target] & black_pawns) |
                       (knight_attacks[target] & (white_knights | black_knights)) |
                       (king_attacks[target] & (square_bit[white_king] | square_bit[black_king])) |
                       (BishopAttacks(*this, target) & diagonal) | (RookAttacks(*this, target) & straight);
  attackers &= ~square_bit[from];
  attackers |= XrayBehind(*this, from, target, diagonal, straight);

  // The sides recapture in turn, each step written for its colour.
  int count = 1;
  const auto recapture = [&](auto side) {
    constexpr int C = decltype(side)::value;
    return RecaptureFor<C>(*this, attackers, target, diagonal, straight, gain, count, on_target);
  };
  const std::integral_constant<int, WHITE> white;
  const std::integral_constant<int, BLACK> black;
  if (white_to_move) {
    while (recapture(black) && recapture(white)) {
    }
  } else {
    while (recapture(white) && recapture(black)) {
    }
  }

  // Each side chooses the better of stopping and going on; the first
  // capture is the move itself and always happens.
  int best = gain[count - 1];
  for (int i = count - 1; i > 0; --i) best = -(-gain[i - 1] > best ? -gain[i - 1] : best);
  return best;
}
