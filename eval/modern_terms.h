// The modern evaluation's terms: CollectTerms walks a position once and
// hands each term it finds to a sink as (weight index, count), White's
// terms counted positive and Black's negative. The evaluation's sink adds
// the weights up; the tuner's records the counts, so that both read the
// position through this one code. The count policy chooses the population
// count (the hardware instruction or the portable one).
#pragma once

#include "board/bits.h"
#include "board/masks.h"
#include "board/types.h"
#include "eval/evaluate.h"
#include "eval/modern_weights.h"
#include "movegen/tables.h"

namespace modern_terms {

struct PortableCount {
  static inline int Of(Bitboard set) { return PopCount(set); }
};
struct HardwareCount {
  __attribute__((always_inline)) static inline int Of(Bitboard set) { return __builtin_popcountll(set); }
};

#define TERM_INLINE __attribute__((always_inline)) inline

// One colour's pieces, by piece code, and its pawn-attack set.
template <int Us>
struct Side {
  static constexpr int sign = Us == WHITE ? 1 : -1;
  static TERM_INLINE Bitboard Pieces(const Position& p) {
    return Us == WHITE ? p.white_pieces : p.black_pieces;
  }
  static TERM_INLINE Bitboard Pawns(const Position& p) { return Us == WHITE ? p.white_pawns : p.black_pawns; }
  static TERM_INLINE Bitboard Knights(const Position& p) {
    return Us == WHITE ? p.white_knights : p.black_knights;
  }
  static TERM_INLINE Bitboard Bishops(const Position& p) {
    return Us == WHITE ? p.white_bishops : p.black_bishops;
  }
  static TERM_INLINE Bitboard Rooks(const Position& p) { return Us == WHITE ? p.white_rooks : p.black_rooks; }
  static TERM_INLINE Bitboard Queens(const Position& p) {
    return Us == WHITE ? p.white_queens : p.black_queens;
  }
  static TERM_INLINE int King(const Position& p) { return Us == WHITE ? p.white_king : p.black_king; }
  static TERM_INLINE Bitboard PawnAttacks(Bitboard pawns) {
    return Us == WHITE ? ((pawns & ~FILE_A) << 7) | ((pawns & ~FILE_H) << 9)
                       : ((pawns & ~FILE_A) >> 9) | ((pawns & ~FILE_H) >> 7);
  }
  // The square one step ahead, the squares ahead on the file, and the
  // squares ahead on the file and its neighbours.
  static TERM_INLINE int Forward(int square) { return Us == WHITE ? square + 8 : square - 8; }
  static TERM_INLINE Bitboard FrontSpan(int square) {
    return Us == WHITE ? white_front_mask[square] : black_front_mask[square];
  }
  static TERM_INLINE Bitboard PassedSpan(int square) {
    return Us == WHITE ? white_passed_mask[square] : black_passed_mask[square];
  }
  // Every square on the ranks ahead of the square's rank.
  static TERM_INLINE Bitboard RanksAhead(int square) {
    const int rank = RankOf(square);
    if (Us == WHITE) return rank == 7 ? 0 : ~Bitboard(0) << (8 * (rank + 1));
    return (Bitboard(1) << (8 * rank)) - 1;
  }
  // The rank counted from this side's back rank, and the square as this
  // side sees it (rank flipped for Black).
  static TERM_INLINE int RelativeRank(int square) {
    return Us == WHITE ? RankOf(square) : 7 - RankOf(square);
  }
  static TERM_INLINE int RelativeSquare(int square) { return Us == WHITE ? square : square ^ 56; }
};

// Index of a square in a folded piece-square table: rank * 4 + file, the
// files e-h mapped onto d-a.
TERM_INLINE int FoldedSquare(int relative_square) {
  const int file = FileOf(relative_square);
  return RankOf(relative_square) * 4 + (file < 4 ? file : 7 - file);
}

TERM_INLINE int Distance(int a, int b) {
  const int files = FileOf(a) > FileOf(b) ? FileOf(a) - FileOf(b) : FileOf(b) - FileOf(a);
  const int ranks = RankOf(a) > RankOf(b) ? RankOf(a) - RankOf(b) : RankOf(b) - RankOf(a);
  return files > ranks ? files : ranks;
}

// The attacks one colour's pieces make, by kind, found while its pieces are
// scored and used afterwards by the other side's king safety and by the
// threats.
struct Attacks {
  Bitboard pawns, bishops, knights, rooks, queens, king, all;
  int king_attackers;  // pieces attacking the enemy king's zone
  int king_units;      // their attacks on it, weighted by kind
};

// Weights of one attack on the king's zone by attacker: bishop, knight,
// rook, queen.
inline constexpr int KING_ATTACK_UNITS[4] = {2, 2, 3, 5};

// The squares around a king and the rank beyond them towards the enemy.
template <int Us>
TERM_INLINE Bitboard KingZone(int king) {
  const Bitboard near = king_attacks[king] | square_bit[king];
  return near | (Us == WHITE ? near << 8 : near >> 8);
}

// Material, piece-square, mobility, outposts, rook files and the attacks on
// the enemy king's zone for the pieces of one colour (its pawns' material and
// squares are PawnStructureTerms'); fills its attacks.
template <int Us, class Count, class Sink>
TERM_INLINE void PieceTerms(const Position& p, Bitboard enemy_pawn_attacks, Bitboard enemy_king_zone,
                            Attacks& attacks, Sink& sink) {
  using S = Side<Us>;
  using T = Side<1 - Us>;
  constexpr int sign = S::sign;
  const Bitboard own_pawns = S::Pawns(p);
  const Bitboard enemy_pawns = T::Pawns(p);
  const Bitboard area = ~(own_pawns | square_bit[S::King(p)]) & ~enemy_pawn_attacks;
  attacks.pawns = S::PawnAttacks(own_pawns);
  attacks.bishops = attacks.knights = attacks.rooks = attacks.queens = 0;
  attacks.king = king_attacks[S::King(p)];
  attacks.king_attackers = 0;
  attacks.king_units = 0;

  // A piece on a square no enemy pawn can ever attack, defended by an own
  // pawn, in the enemy half short of the last two ranks.
  auto outpost = [&](int square, int index) {
    const int rank = S::RelativeRank(square);
    if (rank >= 3 && rank <= 5 && (attacks.pawns & square_bit[square]) &&
        !(S::PassedSpan(square) & ~S::FrontSpan(square) & enemy_pawns))
      sink.Add(MW_OUTPOST + index, sign);
  };
  auto king_attack = [&](Bitboard reach, int kind) {
    const Bitboard hits = reach & enemy_king_zone;
    if (hits) {
      ++attacks.king_attackers;
      attacks.king_units += KING_ATTACK_UNITS[kind] * Count::Of(hits);
    }
  };
  const Bitboard bishops = S::Bishops(p), knights = S::Knights(p), rooks = S::Rooks(p), queens = S::Queens(p);
  sink.Add(MW_MATERIAL + BISHOP - 1, sign * Count::Of(bishops));
  sink.Add(MW_MATERIAL + KNIGHT - 1, sign * Count::Of(knights));
  sink.Add(MW_MATERIAL + ROOK - 1, sign * Count::Of(rooks));
  sink.Add(MW_MATERIAL + QUEEN - 1, sign * Count::Of(queens));
  if (bishops & (bishops - 1)) sink.Add(MW_BISHOP_PAIR, sign);

  ForEachSquare(knights, [&](int square) {
    const Bitboard reach = knight_attacks[square];
    attacks.knights |= reach;
    sink.Add(MW_PIECE_SQUARE + (KNIGHT - 1) * 32 + FoldedSquare(S::RelativeSquare(square)), sign);
    sink.Add(MW_KNIGHT_MOBILITY + Count::Of(reach & area), sign);
    outpost(square, 1);
    king_attack(reach, 1);
  });
  ForEachSquare(bishops, [&](int square) {
    const Bitboard reach = BishopAttacks(p, unsigned(square));
    attacks.bishops |= reach;
    sink.Add(MW_PIECE_SQUARE + (BISHOP - 1) * 32 + FoldedSquare(S::RelativeSquare(square)), sign);
    sink.Add(MW_BISHOP_MOBILITY + Count::Of(reach & area), sign);
    outpost(square, 0);
    king_attack(reach, 0);
  });
  ForEachSquare(rooks, [&](int square) {
    const Bitboard reach = RookAttacks(p, unsigned(square));
    attacks.rooks |= reach;
    sink.Add(MW_PIECE_SQUARE + (ROOK - 1) * 32 + FoldedSquare(S::RelativeSquare(square)), sign);
    sink.Add(MW_ROOK_MOBILITY + Count::Of(reach & area), sign);
    const Bitboard file = file_mask[FileOf(square)];
    if (!(file & own_pawns)) sink.Add(MW_ROOK_FILE + (file & enemy_pawns ? 0 : 1), sign);
    king_attack(reach, 2);
  });
  ForEachSquare(queens, [&](int square) {
    const Bitboard reach = QueenAttacks(p, unsigned(square));
    attacks.queens |= reach;
    sink.Add(MW_PIECE_SQUARE + (QUEEN - 1) * 32 + FoldedSquare(S::RelativeSquare(square)), sign);
    sink.Add(MW_QUEEN_MOBILITY + Count::Of(reach & area), sign);
    king_attack(reach, 3);
  });
  sink.Add(MW_PIECE_SQUARE + (KING - 1) * 32 + FoldedSquare(S::RelativeSquare(S::King(p))), sign);
  attacks.all =
      attacks.pawns | attacks.bishops | attacks.knights | attacks.rooks | attacks.queens | attacks.king;
}

// The terms of one colour's pawns that the pawns of both colours alone
// decide: material, squares, doubled, isolated, connected and backward pawns
// and the passed pawns by rank. Returns the passed pawns, whose other terms
// PasserTerms adds.
template <int Us, class Count, class Sink>
TERM_INLINE Bitboard PawnStructureTerms(const Position& p, Sink& sink) {
  using S = Side<Us>;
  using T = Side<1 - Us>;
  constexpr int sign = S::sign;
  const Bitboard own_pawns = S::Pawns(p), enemy_pawns = T::Pawns(p);
  const Bitboard own_attacks = S::PawnAttacks(own_pawns), enemy_attacks = T::PawnAttacks(enemy_pawns);
  sink.Add(MW_MATERIAL + PAWN - 1, sign * Count::Of(own_pawns));
  Bitboard passed = 0;
  ForEachSquare(own_pawns, [&](int square) {
    sink.Add(MW_PIECE_SQUARE + (PAWN - 1) * 32 + FoldedSquare(S::RelativeSquare(square)), sign);
    const int rank = S::RelativeRank(square);
    const Bitboard neighbours = adjacent_files_mask[square] & own_pawns;
    const bool doubled = S::FrontSpan(square) & own_pawns;
    if (doubled) sink.Add(MW_DOUBLED, sign);
    if (!neighbours) {
      sink.Add(MW_ISOLATED, sign);
    } else {
      const Bitboard beside = neighbours & rank_mask[RankOf(square)];
      if ((own_attacks & square_bit[square]) || beside) sink.Add(MW_CONNECTED + rank, sign);
      // Backward: every neighbour is ahead of it, and an enemy pawn guards
      // the square it would advance to.
      const Bitboard level_or_behind = neighbours & ~S::RanksAhead(square);
      if (!level_or_behind && (enemy_attacks & square_bit[S::Forward(square)])) sink.Add(MW_BACKWARD, sign);
    }
    if (doubled || (S::PassedSpan(square) & enemy_pawns)) return;
    sink.Add(MW_PASSED + rank, sign);
    passed |= square_bit[square];
  });
  return passed;
}

// Both colours' PawnStructureTerms; returns the passed pawns of both.
template <class Count, class Sink>
TERM_INLINE Bitboard PawnStructure(const Position& p, Sink& sink) {
  return PawnStructureTerms<WHITE, Count>(p, sink) | PawnStructureTerms<BLACK, Count>(p, sink);
}

// The passed pawns' terms that the pieces decide: a free path to the last
// rank, and the distances of both kings to the square ahead.
template <int Us, class Count, class Sink>
TERM_INLINE void PasserTerms(const Position& p, Bitboard passed, const Attacks& enemy, Sink& sink) {
  using S = Side<Us>;
  using T = Side<1 - Us>;
  constexpr int sign = S::sign;
  ForEachSquare(passed & S::Pawns(p), [&](int square) {
    const int rank = S::RelativeRank(square);
    const int stop = S::Forward(square);
    const Bitboard path = S::FrontSpan(square);
    if (!(path & (p.occupied | enemy.all))) sink.Add(MW_PASSED_FREE + rank, sign);
    sink.Add(MW_PASSED_OWN_KING + rank, sign * Distance(S::King(p), stop));
    sink.Add(MW_PASSED_ENEMY_KING + rank, sign * Distance(T::King(p), stop));
  });
}

// Hands the pawn structure's terms to the sink and returns the passed pawns,
// computing them afresh; a cache of pawn structures is the other source.
struct FreshPawns {
  template <class Count, class Sink>
  TERM_INLINE Bitboard Of(const Position& p, Sink& sink) const {
    return PawnStructure<Count>(p, sink);
  }
};

// The safety of Us's king: the enemy's attacks on its zone and its safe
// checks (scored for the enemy), the pawn shield and storm and the file it
// stands on (scored for Us).
template <int Us, class Count, class Sink>
TERM_INLINE void KingTerms(const Position& p, const Attacks& own, const Attacks& enemy, Sink& sink) {
  using S = Side<Us>;
  using T = Side<1 - Us>;
  constexpr int sign = S::sign;
  const int king = S::King(p);

  const int attackers = enemy.king_attackers < 7 ? enemy.king_attackers : 7;
  if (enemy.king_units) sink.Add(MW_KING_ATTACK + attackers, -sign * enemy.king_units);
  const Bitboard safe = ~T::Pieces(p) & ~own.all;
  const Bitboard diagonal = BishopAttacks(p, unsigned(king)), straight = RookAttacks(p, unsigned(king));
  const int bishop_checks = Count::Of(diagonal & enemy.bishops & safe);
  if (bishop_checks) sink.Add(MW_SAFE_CHECK + 0, -sign * bishop_checks);
  const int knight_checks = Count::Of(knight_attacks[king] & enemy.knights & safe);
  if (knight_checks) sink.Add(MW_SAFE_CHECK + 1, -sign * knight_checks);
  const int rook_checks = Count::Of(straight & enemy.rooks & safe);
  if (rook_checks) sink.Add(MW_SAFE_CHECK + 2, -sign * rook_checks);
  const int queen_checks = Count::Of((diagonal | straight) & enemy.queens & safe);
  if (queen_checks) sink.Add(MW_SAFE_CHECK + 3, -sign * queen_checks);

  const Bitboard own_pawns = S::Pawns(p), enemy_pawns = T::Pawns(p);
  const int king_file = FileOf(king);
  const int centre = king_file < 1 ? 1 : king_file > 6 ? 6 : king_file;
  const Bitboard ahead = S::RanksAhead(king);
  for (int file = centre - 1; file <= centre + 1; ++file) {
    const Bitboard column = file_mask[file] & ahead;
    const Bitboard shield = column & own_pawns;
    int index = 3;
    if (shield) {
      const int nearest = Us == WHITE ? FirstBit(shield) : LastBit(shield);
      const int distance = S::RelativeRank(nearest) - S::RelativeRank(king);
      index = distance >= 3 ? 2 : distance - 1;
    }
    sink.Add(MW_PAWN_SHIELD + index, sign);
    const Bitboard storm = column & enemy_pawns;
    index = 4;
    if (storm) {
      const int nearest = Us == WHITE ? FirstBit(storm) : LastBit(storm);
      const int distance = S::RelativeRank(nearest) - S::RelativeRank(king);
      index = distance >= 4 ? 3 : distance - 1;
    }
    sink.Add(MW_PAWN_STORM + index, sign);
  }
  const Bitboard file = file_mask[king_file];
  if (!(file & own_pawns)) sink.Add(MW_KING_FILE + (file & enemy_pawns ? 0 : 1), sign);
}

// Us's threats on the enemy's pieces.
template <int Us, class Count, class Sink>
TERM_INLINE void ThreatTerms(const Position& p, const Attacks& own, const Attacks& enemy, Sink& sink) {
  using T = Side<1 - Us>;
  constexpr int sign = Side<Us>::sign;
  const Bitboard pawns = T::Pawns(p), bishops = T::Bishops(p), knights = T::Knights(p), rooks = T::Rooks(p),
                 queens = T::Queens(p);
  const Bitboard pieces = bishops | knights | rooks | queens;
  const int by_pawns = Count::Of(own.pawns & pieces);
  if (by_pawns) sink.Add(MW_PAWN_THREAT, sign * by_pawns);
  const Bitboard victims[5] = {pawns, bishops, knights, rooks, queens};
  const Bitboard minors = own.bishops | own.knights;
  if (minors & (pieces | pawns))
    for (int kind = 0; kind < 5; ++kind)
      if (const int n = Count::Of(minors & victims[kind])) sink.Add(MW_MINOR_THREAT + kind, sign * n);
  if (own.rooks & (pieces | pawns))
    for (int kind = 0; kind < 5; ++kind)
      if (const int n = Count::Of(own.rooks & victims[kind])) sink.Add(MW_ROOK_THREAT + kind, sign * n);
  const int hanging = Count::Of((pieces | pawns) & own.all & ~enemy.all);
  if (hanging) sink.Add(MW_HANGING, sign * hanging);
}

// Every term of the position; returns the game phase (0-MAX_PHASE). The
// pawn structure's terms come from pawns (FreshPawns or a cache).
template <class Count, class Sink, class Pawns = FreshPawns>
TERM_INLINE int CollectTerms(const Position& p, Sink& sink, const Pawns& pawns = Pawns()) {
  Attacks white, black;
  const Bitboard white_pawn_attacks = Side<WHITE>::PawnAttacks(p.white_pawns);
  const Bitboard black_pawn_attacks = Side<BLACK>::PawnAttacks(p.black_pawns);
  PieceTerms<WHITE, Count>(p, black_pawn_attacks, KingZone<BLACK>(p.black_king), white, sink);
  PieceTerms<BLACK, Count>(p, white_pawn_attacks, KingZone<WHITE>(p.white_king), black, sink);
  const Bitboard passed = pawns.template Of<Count>(p, sink);
  PasserTerms<WHITE, Count>(p, passed, black, sink);
  PasserTerms<BLACK, Count>(p, passed, white, sink);
  KingTerms<WHITE, Count>(p, white, black, sink);
  KingTerms<BLACK, Count>(p, black, white, sink);
  ThreatTerms<WHITE, Count>(p, white, black, sink);
  ThreatTerms<BLACK, Count>(p, black, white, sink);
  sink.Add(MW_TEMPO, p.white_to_move ? 1 : -1);

  const int phase = Count::Of(p.white_knights | p.black_knights | p.white_bishops | p.black_bishops) +
                    2 * Count::Of(p.white_rooks | p.black_rooks) +
                    4 * Count::Of(p.white_queens | p.black_queens);
  return phase < MAX_PHASE ? phase : MAX_PHASE;
}

#undef TERM_INLINE

}  // namespace modern_terms
