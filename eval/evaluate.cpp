// Static evaluation of a position for the side to move: the bare-minor draw
// rule, the lazy exit on material, material, the twelve positional terms for
// each colour and the cached pawn-structure score.
#include "board/new_game.h"
#include "eval/evaluate.h"
#include "movegen/tables.h"

namespace {

constexpr Bitboard CENTRE = 0x0000001818000000ULL;  // d4, e4, d5, e5
constexpr Bitboard RANK_1 = 0x00000000000000FFULL;
constexpr Bitboard RANK_8 = 0xFF00000000000000ULL;

// Home squares of the minor pieces (b, c, f, g) and of the queen (d).
constexpr Bitboard WHITE_MINOR_HOMES = 0x66ULL;
constexpr Bitboard BLACK_MINOR_HOMES = 0x66ULL << 56;
constexpr Bitboard WHITE_QUEEN_HOME = 0x08ULL;
constexpr Bitboard BLACK_QUEEN_HOME = 0x08ULL << 56;

// Castled-king squares: a, b, c, f, g, h on the home rank.
constexpr Bitboard WHITE_KING_CORNERS = 0xE7ULL;
constexpr Bitboard BLACK_KING_CORNERS = 0xE7ULL << 56;

constexpr int CENTRE_PAWN = 5;
constexpr int CENTRE_KNIGHT = 7;
constexpr int CENTRE_CONTROL = 4;
constexpr int MOBILITY = 1;
constexpr int ROOK_COVER = 4;
constexpr int KING_SHELTER = 8;
constexpr int EARLY_QUEEN = -15;
constexpr int QUEEN_BEFORE_MINORS = -15;
constexpr int DEVELOPMENT = 7;
constexpr int ROOK_LINES = 8;
constexpr int CASTLING_RIGHT = 15;
constexpr int KING_PLACEMENT = 10;

constexpr int LAZY_MARGIN = 100;

inline int Count(Bitboard set) { return CountSquares(set); }
inline int Lowest(Bitboard set) { return __builtin_ctzll(set); }

// Early queen, queen before the minor pieces, and minor-piece development
// for one colour.
inline int DevelopmentTerms(Bitboard untouched, Bitboard minor_homes, Bitboard queen_home) {
  const Bitboard minors_untouched = untouched & minor_homes;
  int score = DEVELOPMENT * (4 - Count(minors_untouched));
  if (!(untouched & queen_home)) {
    if (minors_untouched == minor_homes) score += EARLY_QUEEN;
    if (minors_untouched) score += QUEEN_BEFORE_MINORS;
  }
  return score;
}

}  // namespace

int Position::Evaluate(int alpha, int beta) const {
  // A lone minor piece (or nothing) on each side and no pawns: nobody can
  // win, and the engine should not steer into it.
  if (!(white_pawns | black_pawns) && white_material <= 300 && black_material <= 300)
    return white_to_move == engine_side ? -DRAW_SCORE : DRAW_SCORE;

  int total = white_material - black_material;

  // Material alone far outside the window: the positional terms cannot
  // bring it back, so skip them.
  const int balance = white_to_move ? total : -total;
  if (balance < alpha - LAZY_MARGIN) return alpha;
  if (balance > beta + LAZY_MARGIN) return beta;

  // Pawns and knights in the centre.
  total += CENTRE_PAWN * (Count(white_pawns & CENTRE) - Count(black_pawns & CENTRE));
  total += CENTRE_KNIGHT * (Count(white_knights & CENTRE) - Count(black_knights & CENTRE));

  // The slider attack sets serve several terms: centre control by bishops,
  // rooks and queens, mobility of bishops and rooks, rook cover of the
  // back-rank pawns, and rooks seeing rooks or queens.
  int centre = 0, mobility = 0, cover = 0, lines = 0;
  for (Bitboard set = white_bishops; set; set &= set - 1) {
    const Bitboard attacks = BishopAttacks(*this, Lowest(set));
    centre += Count(attacks & CENTRE);
    mobility += Count(attacks);
  }
  for (Bitboard set = black_bishops; set; set &= set - 1) {
    const Bitboard attacks = BishopAttacks(*this, Lowest(set));
    centre -= Count(attacks & CENTRE);
    mobility -= Count(attacks);
  }
  for (Bitboard set = white_rooks; set; set &= set - 1) {
    const int square = Lowest(set);
    const Bitboard attacks = RookAttacks(*this, square);
    centre += Count(attacks & CENTRE);
    mobility += Count(attacks);
    lines += Count(attacks & white_rooks_queens);
  }
  for (Bitboard set = black_rooks; set; set &= set - 1) {
    const int square = Lowest(set);
    const Bitboard attacks = RookAttacks(*this, square);
    centre -= Count(attacks & CENTRE);
    mobility -= Count(attacks);
    lines -= Count(attacks & black_rooks_queens);
  }
  for (Bitboard set = white_queens; set; set &= set - 1)
    centre += Count(QueenAttacks(*this, Lowest(set)) & CENTRE);
  for (Bitboard set = black_queens; set; set &= set - 1)
    centre -= Count(QueenAttacks(*this, Lowest(set)) & CENTRE);
  if (black_bishops)
    for (Bitboard set = white_rooks & RANK_1; set; set &= set - 1)
      cover += Count(white_pawn_attacks[Lowest(set)] & white_pawns);
  if (white_bishops)
    for (Bitboard set = black_rooks & RANK_8; set; set &= set - 1)
      cover -= Count(black_pawn_attacks[Lowest(set)] & black_pawns);

  total += CENTRE_CONTROL * centre;
  total += MOBILITY * mobility;
  total += ROOK_COVER * cover;

  // Pawns in front of a castled king.
  total += KING_SHELTER * (Count(white_king_shelter[white_king] & white_pawns) -
                           Count(black_king_shelter[black_king] & black_pawns));

  // Queen out before the minor pieces, and minor-piece development.
  total += DevelopmentTerms(untouched_squares, WHITE_MINOR_HOMES, WHITE_QUEEN_HOME);
  total -= DevelopmentTerms(untouched_squares, BLACK_MINOR_HOMES, BLACK_QUEEN_HOME);

  // Rooks seeing rooks or queens along their lines.
  total += ROOK_LINES * lines;

  // Castling rights still held.
  total += CASTLING_RIGHT * (WhiteOO + WhiteOOO - blackOO - blackOOO);

  // King on a castled square of its home rank.
  if (WHITE_KING_CORNERS >> white_king & 1) total += KING_PLACEMENT;
  if (BLACK_KING_CORNERS >> black_king & 1) total -= KING_PLACEMENT;

  total += PawnStructureScore(*this);

  return white_to_move ? total : -total;
}
