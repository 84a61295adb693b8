// Static exchange evaluation: the material outcome of a move on its
// to-square when both sides keep recapturing with their cheapest piece and
// each may stop when going on would lose.
#include "board/bits.h"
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

  int count = 1;
  int white = !white_to_move;  // the side to recapture
  while (count < MAX_GAINS) {
    // Cheapest attacker of the side to recapture; knights before bishops,
    // and the highest square among pieces of one kind.
    const Bitboard own = attackers & (white ? white_pieces : black_pieces);
    if (!own) break;
    Bitboard candidates;
    int value;
    if ((candidates = own & (white ? white_pawns : black_pawns))) {
      value = piece_value[PAWN];
    } else if ((candidates = own & (white ? white_knights : black_knights))) {
      value = piece_value[KNIGHT];
    } else if ((candidates = own & (white ? white_bishops : black_bishops))) {
      value = piece_value[BISHOP];
    } else if ((candidates = own & (white ? white_rooks : black_rooks))) {
      value = piece_value[ROOK];
    } else if ((candidates = own & (white ? white_queens : black_queens))) {
      value = piece_value[QUEEN];
    } else {
      candidates = own;  // the king is all that is left
      value = piece_value[KING];
    }

    const int square = LastBit(candidates);
    gain[count] = on_target - gain[count - 1];
    ++count;
    on_target = value;
    attackers &= ~square_bit[square];
    attackers |= XrayBehind(*this, square, target, diagonal, straight);
    white = !white;
  }

  // Each side chooses the better of stopping and going on; the first
  // capture is the move itself and always happens.
  int best = gain[count - 1];
  for (int i = count - 1; i > 0; --i) best = -(-gain[i - 1] > best ? -gain[i - 1] : best);
  return best;
}
