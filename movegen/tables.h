// Precomputed geometry: squares, masks, leaper attacks, slider attacks by
// line-occupancy word, directions and rays; InitGeometry builds them.
#pragma once

#include "board/bits.h"
#include "board/types.h"

extern Bitboard square_bit[64];
extern Bitboard rank_mask[8];
extern Bitboard file_mask[8];
extern Bitboard king_attacks[64];
extern Bitboard knight_attacks[64];
extern Bitboard white_pawn_attacks[64];
extern Bitboard black_pawn_attacks[64];
extern Bitboard rank_attacks[64][256];
extern Bitboard file_attacks[64][256];
extern Bitboard diag_a1_attacks[64][256];
extern Bitboard diag_h1_attacks[64][256];
extern int direction_table[64][64];  // 1..8 compass code from -> to, 0 if no line
extern Bitboard ray_beyond[9][64];   // [direction 1..8][square]

// Direction codes.
enum { DIR_NW = 1, DIR_N = 2, DIR_NE = 3, DIR_W = 4, DIR_E = 5, DIR_SW = 6, DIR_S = 7, DIR_SE = 8 };

// Direction sets, one bit per code: the diagonal directions, and those that
// lead to higher square numbers.
constexpr unsigned DIAGONAL_DIRECTIONS = 1u << DIR_NW | 1u << DIR_NE | 1u << DIR_SW | 1u << DIR_SE;
constexpr unsigned UPWARD_DIRECTIONS = 1u << DIR_NW | 1u << DIR_N | 1u << DIR_NE | 1u << DIR_E;

inline bool IsDiagonal(unsigned direction) { return (DIAGONAL_DIRECTIONS >> direction) & 1; }
// The square of the piece of `pieces` nearest to the start of a ray going in
// `direction` (pieces must lie on that ray and not be empty).
inline int NearestOnRay(unsigned direction, Bitboard pieces) {
  return (UPWARD_DIRECTIONS >> direction) & 1 ? FirstBit(pieces) : LastBit(pieces);
}

// Builds the geometry once at start-up: masks, leapers, rays and the slider
// tables (these scan bits: the board's bit-scan tables come first).
void InitGeometry();

// The diagonal line words through each square, by index: two byte loads
// instead of the file and rank arithmetic.
struct DiagonalIndex {
  uint8_t a1[64];  // file + rank
  uint8_t h1[64];  // file - rank + 7
};
constexpr DiagonalIndex MakeDiagonalIndex() {
  DiagonalIndex index{};
  for (int s = 0; s < 64; ++s) {
    index.a1[s] = uint8_t((s & 7) + (s >> 3));
    index.h1[s] = uint8_t((s & 7) + 7 - (s >> 3));
  }
  return index;
}
inline constexpr DiagonalIndex diagonal_index = MakeDiagonalIndex();

// Unsigned indices: the look-ups need no sign extension.
inline Bitboard RankAttacks(const Position& p, unsigned s) {
  return rank_attacks[s][uint32_t(p.diag_rank_occ[s >> 3])];
}
inline Bitboard FileAttacks(const Position& p, unsigned s) {
  return file_attacks[s][uint32_t(p.diag_file_occ[s & 7])];
}
inline Bitboard DiagA1Attacks(const Position& p, unsigned s) {
  return diag_a1_attacks[s][uint32_t(p.diag_a1_occ[diagonal_index.a1[s]])];
}
inline Bitboard DiagH1Attacks(const Position& p, unsigned s) {
  return diag_h1_attacks[s][uint32_t(p.diag_h1_occ[diagonal_index.h1[s]])];
}
inline Bitboard BishopAttacks(const Position& p, unsigned s) {
  return DiagA1Attacks(p, s) | DiagH1Attacks(p, s);
}
inline Bitboard RookAttacks(const Position& p, unsigned s) { return RankAttacks(p, s) | FileAttacks(p, s); }
inline Bitboard QueenAttacks(const Position& p, unsigned s) {
  return BishopAttacks(p, s) | RookAttacks(p, s);
}
