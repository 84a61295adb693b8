// Pawn-structure score (White's point of view) with a search's pawn table:
// one cached entry per pawn key serves every position with the same pawns.
#include "board/bits.h"
#include "board/masks.h"
#include "eval/evaluate.h"

namespace {

constexpr int SEVENTH_RANK = 10;
constexpr int CHAIN = 2;
constexpr int DOUBLED = -3;
constexpr int PASSED_PER_RANK = 6;
constexpr int ISOLATED = -2;

inline int Count(Bitboard set) { return PopCount(set); }
inline int Lowest(Bitboard set) { return FirstBit(set); }

// Inlined into both of its callers: the table's probe in the search keeps
// it in one function.
__attribute__((always_inline)) inline int ComputePawnStructure(Bitboard white, Bitboard black) {
  int score = SEVENTH_RANK * (Count(white & RANK_7) - Count(black & RANK_2));

  // Pawns defended diagonally from behind by a pawn of their own colour.
  score += CHAIN * (Count((white & ~FILE_A) << 7 & white) + Count((white & ~FILE_H) << 9 & white));
  score -= CHAIN * (Count((black & ~FILE_A) >> 9 & black) + Count((black & ~FILE_H) >> 7 & black));

  for (Bitboard set = white; set; set &= set - 1) {
    const int square = Lowest(set);
    const int rank = RankOf(square);
    if (white_front_mask[square] & white) score += DOUBLED;  // only the frontmost pawn of a file is rewarded
    else if (!(white_passed_mask[square] & black)) score += PASSED_PER_RANK * rank;
    else score += rank;
    if (!(adjacent_files_mask[square] & white)) score += ISOLATED;
  }
  for (Bitboard set = black; set; set &= set - 1) {
    const int square = Lowest(set);
    const int rank = 7 - RankOf(square);
    if (black_front_mask[square] & black) score -= DOUBLED;
    else if (!(black_passed_mask[square] & white)) score -= PASSED_PER_RANK * rank;
    else score -= rank;
    if (!(adjacent_files_mask[square] & black)) score -= ISOLATED;
  }
  return score;
}

}  // namespace

void ClearPawnTable(PawnHashEntry* table) {
  for (int i = 0; i < PAWN_HASH_SIZE; ++i) {
    table[i].key = 0;
    table[i].score = 0;
  }
}

int PawnStructureOf(const Position& p) { return ComputePawnStructure(p.white_pawns, p.black_pawns); }

int PawnStructureScore(const Position& p, PawnHashEntry* table) {
  PawnHashEntry& entry = table[p.pawn_hash_key & (PAWN_HASH_SIZE - 1)];
  if (entry.key == p.pawn_hash_key) return entry.score;
  const int score = ComputePawnStructure(p.white_pawns, p.black_pawns);
  entry.key = p.pawn_hash_key;
  entry.score = score;
  return score;
}
