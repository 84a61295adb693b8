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
int gain[MAX_GAINS];

// The slider hidden behind square q on its line through target, of either
// colour, that joins the exchange once the piece on q has captured.
inline Bitboard XrayBehind(const Position& p, int q, int target) {
  const int d = direction_table[q][target];
  if (!d) return 0;
  Bitboard line;
  Bitboard sliders;
  switch (d) {
    case DIR_NW:
    case DIR_SE:
      line = DiagA1Attacks(p, q);
      sliders = p.white_bishops_queens | p.black_bishops_queens;
      break;
    case DIR_NE:
    case DIR_SW:
      line = DiagH1Attacks(p, q);
      sliders = p.white_bishops_queens | p.black_bishops_queens;
      break;
    case DIR_N:
    case DIR_S:
      line = FileAttacks(p, q);
      sliders = p.white_rooks_queens | p.black_rooks_queens;
      break;
    default:  // DIR_W, DIR_E
      line = RankAttacks(p, q);
      sliders = p.white_rooks_queens | p.black_rooks_queens;
      break;
  }
  return line & ray_beyond[9 - d][q] & sliders;
}

}  // namespace

int Position::StaticExchange(Move m) const {
  const int target = MoveTo(m);
  const int from = MoveFrom(m);

  gain[0] = piece_value[MoveCaptured(m)];
  int on_target = piece_value[MovePiece(m)];
  if (const int promotion = MovePromotion(m)) {
    gain[0] += piece_value[promotion] - piece_value[MovePiece(m)];
    on_target = piece_value[promotion];
  }

  Bitboard attackers = (black_pawn_attacks[target] & white_pawns) |
                       (white_pawn_attacks[target] & black_pawns) |
                       (knight_attacks[target] & (white_knights | black_knights)) |
                       (king_attacks[target] & (square_bit[white_king] | square_bit[black_king])) |
                       (BishopAttacks(*this, target) & (white_bishops_queens | black_bishops_queens)) |
                       (RookAttacks(*this, target) & (white_rooks_queens | black_rooks_queens));
  attackers &= ~square_bit[from];
  attackers |= XrayBehind(*this, from, target);

  int count = 1;
  int white = !white_to_move;  // the side to recapture
  while (count < MAX_GAINS) {
    // Cheapest attacker of the side to recapture; knights before bishops,
    // and the highest square among pieces of one kind.
    Bitboard candidates;
    if (white) {
      if (!(candidates = attackers & white_pawns) && !(candidates = attackers & white_knights) &&
          !(candidates = attackers & white_bishops) && !(candidates = attackers & white_rooks) &&
          !(candidates = attackers & white_queens))
        candidates = attackers & square_bit[white_king];
    } else {
      if (!(candidates = attackers & black_pawns) && !(candidates = attackers & black_knights) &&
          !(candidates = attackers & black_bishops) && !(candidates = attackers & black_rooks) &&
          !(candidates = attackers & black_queens))
        candidates = attackers & square_bit[black_king];
    }
    if (!candidates) break;

    const int square = LastBit(candidates);
    gain[count] = on_target - gain[count - 1];
    ++count;
    const int piece = board[square];
    on_target = piece_value[piece < 0 ? -piece : piece];
    attackers &= ~square_bit[square];
    attackers |= XrayBehind(*this, square, target);
    white = !white;
  }

  // Each side chooses the better of stopping and going on; the first
  // capture is the move itself and always happens.
  for (int i = count - 1; i > 0; --i)
    gain[i - 1] = -(-gain[i - 1] > gain[i] ? -gain[i - 1] : gain[i]);
  return gain[0];
}
