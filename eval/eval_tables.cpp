// Evaluation tables built once at start-up: piece values, the king-shelter
// squares in front of a castled king, and the per-square pawn masks used by
// the pawn-structure score; and which copy of the evaluation the processor
// can run.
#include "eval/evaluate.h"

int piece_value[7];
Bitboard white_king_shelter[64];
Bitboard black_king_shelter[64];
Bitboard white_front_mask[64];
Bitboard black_front_mask[64];
Bitboard white_passed_mask[64];
Bitboard black_passed_mask[64];
Bitboard adjacent_files_mask[64];

namespace {

Bitboard Bit(int file, int rank) { return Bitboard(1) << (rank * 8 + file); }

// The squares of the given rank on file f and its existing neighbours.
Bitboard ThreeFiles(int f, int rank) {
  Bitboard set = Bit(f, rank);
  if (f > 0) set |= Bit(f - 1, rank);
  if (f < 7) set |= Bit(f + 1, rank);
  return set;
}

}  // namespace

void BuildEvaluationTables() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  hardware_popcount = __builtin_cpu_supports("popcnt") ? 1 : 0;
#else
  // WebAssembly counts bits in one instruction everywhere.
  hardware_popcount = 1;
#endif

  for (int i = 0; i < 7; ++i) piece_value[i] = PIECE_VALUES[i];

  for (int s = 0; s < 64; ++s) {
    const int f = FileOf(s);
    const int r = RankOf(s);

    // A king on d1/e1 (d8/e8) has not castled: it gets no shelter.
    white_king_shelter[s] = 0;
    black_king_shelter[s] = 0;
    if (f != 3 && f != 4) {
      if (r == 0) white_king_shelter[s] = ThreeFiles(f, 1);
      if (r == 7) black_king_shelter[s] = ThreeFiles(f, 6);
    }

    Bitboard white_front = 0, black_front = 0, white_passed = 0, black_passed = 0;
    for (int above = r + 1; above < 8; ++above) {
      white_front |= Bit(f, above);
      white_passed |= ThreeFiles(f, above);
    }
    for (int below = r - 1; below >= 0; --below) {
      black_front |= Bit(f, below);
      black_passed |= ThreeFiles(f, below);
    }
    white_front_mask[s] = white_front;
    black_front_mask[s] = black_front;
    white_passed_mask[s] = white_passed;
    black_passed_mask[s] = black_passed;

    Bitboard adjacent = 0;
    for (int rank = 0; rank < 8; ++rank) adjacent |= ThreeFiles(f, rank) & ~Bit(f, rank);
    adjacent_files_mask[s] = adjacent;
  }
}
