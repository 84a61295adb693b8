// The precomputed geometry tables and InitTables, which builds every table of
// the engine once at start-up in a fixed order.
#include "movegen/tables.h"

#include <cstdint>
#include <cstring>

#include "board/bits.h"
#include "board/keys.h"
#include "board/position_copy.h"
#include "platform/platform.h"
#include "eval/evaluate.h"
#include "search/hash_table.h"

Bitboard square_bit[64];
Bitboard rank_mask[8];
Bitboard file_mask[8];
Bitboard king_attacks[64];
Bitboard knight_attacks[64];
Bitboard white_pawn_attacks[64];
Bitboard black_pawn_attacks[64];
Bitboard rank_attacks[64][256];
Bitboard file_attacks[64][256];
Bitboard diag_a1_attacks[64][256];
Bitboard diag_h1_attacks[64][256];
int direction_table[64][64];
Bitboard ray_beyond[9][64];

namespace {

// File and rank change of each direction code.
constexpr int kDirFile[9] = {0, -1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kDirRank[9] = {0, 1, 1, 1, 0, 0, -1, -1, -1};

bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

Bitboard Steps(int square, const int (*steps)[2], int count) {
  Bitboard set = 0;
  for (int i = 0; i < count; ++i) {
    const int file = FileOf(square) + steps[i][0], rank = RankOf(square) + steps[i][1];
    if (OnBoard(file, rank)) set |= square_bit[rank * 8 + file];
  }
  return set;
}

void BuildLeapers() {
  static const int king[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  static const int knight[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};
  static const int white_pawn[2][2] = {{-1, 1}, {1, 1}};
  static const int black_pawn[2][2] = {{-1, -1}, {1, -1}};
  for (int s = 0; s < 64; ++s) {
    king_attacks[s] = Steps(s, king, 8);
    knight_attacks[s] = Steps(s, knight, 8);
    white_pawn_attacks[s] = Steps(s, white_pawn, 2);
    black_pawn_attacks[s] = Steps(s, black_pawn, 2);
  }
}

void WalkRay(int s, int code) {
  int file = FileOf(s) + kDirFile[code], rank = RankOf(s) + kDirRank[code];
  while (OnBoard(file, rank)) {
    const int t = rank * 8 + file;
    ray_beyond[code][s] |= square_bit[t];
    direction_table[s][t] = code;
    file += kDirFile[code];
    rank += kDirRank[code];
  }
}

void BuildRays() {
  std::memset(direction_table, 0, sizeof direction_table);
  std::memset(ray_beyond, 0, sizeof ray_beyond);
  // Line family by line family: file - rank diagonals, file + rank diagonals,
  // files, ranks; both directions of each.
  static const int kFamilies[4][2] = {{DIR_NE, DIR_SW}, {DIR_NW, DIR_SE}, {DIR_N, DIR_S}, {DIR_W, DIR_E}};
  for (const auto& family : kFamilies)
    for (int s = 0; s < 64; ++s) {
      WalkRay(s, family[0]);
      WalkRay(s, family[1]);
    }
}

// The next subset of `mask` after `subset` (0 after the last).
unsigned NextSubset(unsigned subset, unsigned mask) { return (subset - mask) & mask; }

// One line: squares[b] is the square whose bit in the line's word is b, for
// bits low..high; every word over those bits gets its attack set. A
// slider's attacks run from the nearest blocker (or the line's end) below
// it to the nearest above, so a set is the part its word's bits above the
// slider give joined to the part its bits below give, whatever the slider's
// own bit; reach[k] holds the squares of bits low..k-1.
void BuildLine(Bitboard (*table)[256], const int* squares, int low, int high) {
  Bitboard reach[9] = {};
  unsigned line_bits = 0;
  for (int b = low; b <= high; ++b) {
    line_bits |= 1u << b;
    reach[b + 1] = reach[b] | square_bit[squares[b]];
  }
  for (int b = low; b <= high; ++b) {
    const unsigned bit = 1u << b, below_mask = line_bits & (bit - 1), above_mask = line_bits & ~(2 * bit - 1);
    Bitboard down[128];  // by the word's bits below the slider
    unsigned below = 0;
    do {
      down[below] = reach[b] & ~reach[below ? LastBit(below) : low];
      below = NextSubset(below, below_mask);
    } while (below != 0);
    Bitboard* const row = table[squares[b]];
    unsigned above = 0;
    do {
      const Bitboard up = reach[(above ? FirstBit(above) : high) + 1] & ~reach[b + 1];
      do {
        row[above | below] = row[above | below | bit] = up | down[below];
        below = NextSubset(below, below_mask);
      } while (below != 0);
      above = NextSubset(above, above_mask);
    } while (above != 0);
  }
}

// Words with bits off a diagonal are never looked up: those entries keep
// the zero they have from the program's start.
void BuildSliders() {
  int squares[8];
  for (int k = 0; k < 15; ++k) {  // file + rank = k
    const int low = k > 7 ? k - 7 : 0, high = k < 7 ? k : 7;
    for (int f = low; f <= high; ++f) squares[f] = (k - f) * 8 + f;
    BuildLine(diag_a1_attacks, squares, low, high);
  }
  for (int d = -7; d <= 7; ++d) {  // file - rank = d
    const int low = d > 0 ? d : 0, high = d < 0 ? 7 + d : 7;
    for (int f = low; f <= high; ++f) squares[f] = (f - d) * 8 + f;
    BuildLine(diag_h1_attacks, squares, low, high);
  }
  for (int f = 0; f < 8; ++f) {
    for (int r = 0; r < 8; ++r) squares[r] = r * 8 + f;
    BuildLine(file_attacks, squares, 0, 7);
  }
  for (int r = 0; r < 8; ++r) {
    for (int f = 0; f < 8; ++f) squares[f] = r * 8 + f;
    BuildLine(rank_attacks, squares, 0, 7);
  }
}

// One write to each 4 KiB page, of the byte already there.
void TouchPages(void* start, size_t bytes) {
  volatile unsigned char* bytes_at = static_cast<unsigned char*>(start);
  for (size_t at = 0; at < bytes; at += 4096) bytes_at[at] = bytes_at[at];
}

}  // namespace

void InitTablesAtStart() {
  SelectPositionCopy();
  AdviseLargePages(hash_table, sizeof hash_table);
  AdviseLargePages(pawn_hash_table, sizeof pawn_hash_table);
  for (int s = 0; s < 64; ++s) square_bit[s] = Bitboard(1) << s;
  for (int i = 0; i < 8; ++i) {
    rank_mask[i] = Bitboard(0xFF) << (8 * i);
    file_mask[i] = 0;
    for (int r = 0; r < 8; ++r) file_mask[i] |= square_bit[r * 8 + i];
  }
  BuildLeapers();
  BuildEvaluationTables();
  InitKeys();
  BuildBitScanTables();
  BuildRays();
  BuildSliders();
}

bool WarmUpTablesFor(size_t bytes) {
  struct Region {
    unsigned char* start;
    size_t bytes;
    size_t warmed;  // bytes from the start already brought in
  };
  static Region regions[] = {
      {reinterpret_cast<unsigned char*>(hash_table), sizeof hash_table, 0},
      {reinterpret_cast<unsigned char*>(pawn_hash_table), sizeof pawn_hash_table, 0},
  };
  if (HashTableData() != hash_table) regions[0].warmed = regions[0].bytes;
  bool all_in = true;
  for (Region& region : regions) {
    // Steps of whole pages (the regions are), so no page is skipped.
    const size_t step = bytes < region.bytes - region.warmed ? bytes : region.bytes - region.warmed;
    TouchPages(region.start + region.warmed, step);
    region.warmed += step;
    bytes -= step;
    all_in = all_in && region.warmed == region.bytes;
  }
  return all_in;
}

void WarmUpTables() { WarmUpTablesFor(SIZE_MAX); }

void InitTables() {
  InitTablesAtStart();
  ClearHashTable();
  ClearPawnHashTable();
}
