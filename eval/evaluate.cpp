// Static evaluation of a position for the side to move: the bare-minor draw
// rule, the lazy exit on material, material, the twelve positional terms for
// each colour and the cached pawn-structure score. The full evaluation is
// compiled twice, once for processors with a population-count instruction.
#include "eval/evaluate.h"

#include "board/bits.h"
#include "board/masks.h"
#include "movegen/tables.h"

namespace {

constexpr Bitboard CENTRE = 0x0000001818000000ULL;  // d4, e4, d5, e5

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

inline int Lowest(Bitboard set) { return FirstBit(set); }

// The two ways of counting squares. The hardware count is inlined only into
// the copy of the evaluation compiled for processors that have the
// instruction; elsewhere the built-in would be a library call.
struct PortableCount {
  static inline int Of(Bitboard set) { return PopCount(set); }
  // The four centre squares d4, e4, d5, e5 are bits 27, 28, 35 and 36.
  static inline int Centre(Bitboard set) {
    static constexpr int8_t kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    return kBits[(int(set >> 27) & 3) | (int(set >> 33) & 12)];
  }
};
struct HardwareCount {
  __attribute__((always_inline)) static inline int Of(Bitboard set) { return __builtin_popcountll(set); }
  __attribute__((always_inline)) static inline int Centre(Bitboard set) {
    return __builtin_popcountll(set & CENTRE);
  }
};

// Early queen, queen before the minor pieces, and minor-piece development
// for one colour.
template <class Count>
__attribute__((always_inline)) inline int DevelopmentTerms(Bitboard untouched, Bitboard minor_homes,
                                                           Bitboard queen_home) {
  const Bitboard minors_untouched = untouched & minor_homes;
  int score = DEVELOPMENT * (4 - Count::Of(minors_untouched));
  if (!(untouched & queen_home)) {
    if (minors_untouched == minor_homes) score += EARLY_QUEEN;
    if (minors_untouched) score += QUEEN_BEFORE_MINORS;
  }
  return score;
}

// The pawn structure's score, cached in a search's pawn table, or worked out
// afresh where no table is at hand.
struct CachedPawns {
  PawnHashEntry* table;
  int operator()(const Position& p) const { return PawnStructureScore(p, table); }
};
struct UncachedPawns {
  int operator()(const Position& p) const { return PawnStructureOf(p); }
};

// Material and every positional term, from White's point of view.
template <class Count, class Pawns>
__attribute__((always_inline)) inline int FullEvaluation(const Position& p, Pawns pawns) {
  int total = p.white_material - p.black_material;

  // Pawns and knights in the centre.
  total += CENTRE_PAWN * (Count::Centre(p.white_pawns) - Count::Centre(p.black_pawns));
  total += CENTRE_KNIGHT * (Count::Centre(p.white_knights) - Count::Centre(p.black_knights));

  // The slider attack sets serve several terms: centre control by bishops,
  // rooks and queens, mobility of bishops and rooks, rook cover of the
  // back-rank pawns, and rooks seeing rooks or queens.
  int centre = 0, mobility = 0, cover = 0, lines = 0;
  for (Bitboard set = p.white_bishops; set; set &= set - 1) {
    const Bitboard attacks = BishopAttacks(p, Lowest(set));
    centre += Count::Centre(attacks);
    mobility += Count::Of(attacks);
  }
  for (Bitboard set = p.black_bishops; set; set &= set - 1) {
    const Bitboard attacks = BishopAttacks(p, Lowest(set));
    centre -= Count::Centre(attacks);
    mobility -= Count::Of(attacks);
  }
  for (Bitboard set = p.white_rooks; set; set &= set - 1) {
    const Bitboard attacks = RookAttacks(p, Lowest(set));
    centre += Count::Centre(attacks);
    mobility += Count::Of(attacks);
    lines += Count::Of(attacks & p.white_rooks_queens);
  }
  for (Bitboard set = p.black_rooks; set; set &= set - 1) {
    const Bitboard attacks = RookAttacks(p, Lowest(set));
    centre -= Count::Centre(attacks);
    mobility -= Count::Of(attacks);
    lines -= Count::Of(attacks & p.black_rooks_queens);
  }
  for (Bitboard set = p.white_queens; set; set &= set - 1)
    centre += Count::Centre(QueenAttacks(p, Lowest(set)));
  for (Bitboard set = p.black_queens; set; set &= set - 1)
    centre -= Count::Centre(QueenAttacks(p, Lowest(set)));
  if (p.black_bishops)
    for (Bitboard set = p.white_rooks & RANK_1; set; set &= set - 1)
      cover += Count::Of(white_pawn_attacks[Lowest(set)] & p.white_pawns);
  if (p.white_bishops)
    for (Bitboard set = p.black_rooks & RANK_8; set; set &= set - 1)
      cover -= Count::Of(black_pawn_attacks[Lowest(set)] & p.black_pawns);

  total += CENTRE_CONTROL * centre;
  total += MOBILITY * mobility;
  total += ROOK_COVER * cover;

  // Pawns in front of a castled king.
  total += KING_SHELTER * (Count::Of(white_king_shelter[p.white_king] & p.white_pawns) -
                           Count::Of(black_king_shelter[p.black_king] & p.black_pawns));

  // Queen out before the minor pieces, and minor-piece development.
  total += DevelopmentTerms<Count>(p.untouched_squares, WHITE_MINOR_HOMES, WHITE_QUEEN_HOME);
  total -= DevelopmentTerms<Count>(p.untouched_squares, BLACK_MINOR_HOMES, BLACK_QUEEN_HOME);

  // Rooks seeing rooks or queens along their lines.
  total += ROOK_LINES * lines;

  // Castling rights still held.
  total += CASTLING_RIGHT * (p.WhiteOO + p.WhiteOOO - p.blackOO - p.blackOOO);

  // King on a castled square of its home rank.
  if (WHITE_KING_CORNERS >> p.white_king & 1) total += KING_PLACEMENT;
  if (BLACK_KING_CORNERS >> p.black_king & 1) total -= KING_PLACEMENT;

  total += pawns(p);
  return total;
}

#if defined(__x86_64__) || defined(__i386__)
#define POPCOUNT_TARGET __attribute__((target("popcnt")))
#else
#define POPCOUNT_TARGET
#endif

POPCOUNT_TARGET int FullEvaluationWithPopcount(const Position& p, PawnHashEntry* pawn_table) {
  return FullEvaluation<HardwareCount>(p, CachedPawns{pawn_table});
}

POPCOUNT_TARGET int UncachedEvaluationWithPopcount(const Position& p) {
  return FullEvaluation<HardwareCount>(p, UncachedPawns());
}

// Out of line like the other copy, so that Evaluate stays a small function
// for its lazy exits, which most calls take.
__attribute__((noinline)) int FullEvaluationPortable(const Position& p, PawnHashEntry* pawn_table) {
  return FullEvaluation<PortableCount>(p, CachedPawns{pawn_table});
}

}  // namespace

int hardware_popcount;

int FullEvaluate(const Position& p, PawnHashEntry* pawn_table) {
  const int total =
      hardware_popcount ? FullEvaluationWithPopcount(p, pawn_table) : FullEvaluationPortable(p, pawn_table);
  return p.white_to_move ? total : -total;
}

int Position::Evaluate(int engine_side, int alpha, int beta) const {
  int score;
  if (EvaluateWithoutTerms(*this, engine_side, alpha, beta, &score)) return score;
  // Outside a search (the "eval" command, the tests) no pawn table is at
  // hand: the same terms with the pawn structure worked out afresh.
  const int total = hardware_popcount ? UncachedEvaluationWithPopcount(*this)
                                      : FullEvaluation<PortableCount>(*this, UncachedPawns());
  return white_to_move ? total : -total;
}
