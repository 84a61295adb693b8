// The modern evaluation's weights as one vector: every term has a
// middlegame and an endgame value, and the index of each term's first
// weight is named here. The engine reads the shipped vector
// (modern_weights, eval/modern_weights.cpp, written by tools/tune); the
// tuner reads and writes vectors of the same layout.
#pragma once

#include <cstdint>

struct WeightPair {
  int16_t mg, eg;
};

// Indices into the vector, block by block. Piece-indexed blocks follow the
// piece codes (pawn, bishop, knight, rook, queen, king); rank-indexed ones
// count the rank from the side's own back rank (0-7).
enum : int {
  MW_MATERIAL = 0,                    // 5: pawn .. queen
  MW_PIECE_SQUARE = MW_MATERIAL + 5,  // 6 x 32: per piece, rank * 4 + file, files e-h folded onto d-a
  MW_KNIGHT_MOBILITY = MW_PIECE_SQUARE + 6 * 32,  // 9: by squares reached (0-8)
  MW_BISHOP_MOBILITY = MW_KNIGHT_MOBILITY + 9,    // 14
  MW_ROOK_MOBILITY = MW_BISHOP_MOBILITY + 14,     // 15
  MW_QUEEN_MOBILITY = MW_ROOK_MOBILITY + 15,      // 28
  MW_KING_ATTACK = MW_QUEEN_MOBILITY + 28,  // 8: per attack unit on the king's zone, by attackers (0-7+)
  MW_SAFE_CHECK = MW_KING_ATTACK + 8,       // 4: bishop, knight, rook, queen
  MW_PAWN_SHIELD = MW_SAFE_CHECK + 4,  // 4: nearest own pawn 1, 2, 3+ ranks ahead, none; per file by the king
  MW_PAWN_STORM = MW_PAWN_SHIELD + 4,  // 5: nearest enemy pawn 1, 2, 3, 4+ ranks ahead, none
  MW_KING_FILE = MW_PAWN_STORM + 5,    // 2: king on a file without own pawns, without any pawns
  MW_PASSED = MW_KING_FILE + 2,        // 8: passed pawn by rank
  MW_PASSED_FREE = MW_PASSED + 8,      // 8: its way to the last rank empty and unattacked
  MW_PASSED_OWN_KING = MW_PASSED_FREE + 8,        // 8: per square from the own king to its stop square
  MW_PASSED_ENEMY_KING = MW_PASSED_OWN_KING + 8,  // 8: per square from the enemy king to its stop square
  MW_DOUBLED = MW_PASSED_ENEMY_KING + 8,          // 1: a pawn with an own pawn ahead on its file
  MW_ISOLATED = MW_DOUBLED + 1,                   // 1
  MW_BACKWARD = MW_ISOLATED + 1,                  // 1
  MW_CONNECTED = MW_BACKWARD + 1,                 // 8: defended by a pawn or beside one, by rank
  MW_BISHOP_PAIR = MW_CONNECTED + 8,              // 1
  MW_ROOK_FILE = MW_BISHOP_PAIR + 1,              // 2: file without own pawns, without any pawns
  MW_OUTPOST = MW_ROOK_FILE + 2,                  // 2: bishop, knight
  MW_PAWN_THREAT = MW_OUTPOST + 2,                // 1: a piece attacked by a pawn
  MW_MINOR_THREAT = MW_PAWN_THREAT + 1,           // 5: piece attacked by a bishop or knight, by victim
  MW_ROOK_THREAT = MW_MINOR_THREAT + 5,           // 5: by victim
  MW_HANGING = MW_ROOK_THREAT + 5,                // 1: attacked and not defended
  MW_TEMPO = MW_HANGING + 1,                      // 1: side to move
  MODERN_WEIGHT_COUNT = MW_TEMPO + 1
};

struct ModernWeights {
  WeightPair term[MODERN_WEIGHT_COUNT];
};

// The named blocks of the vector, in order, for the tuner's output.
struct WeightBlock {
  const char* name;
  int start;
  int size;
};
inline constexpr WeightBlock WEIGHT_BLOCKS[] = {
    {"material", MW_MATERIAL, 5},
    {"piece-square: pawn", MW_PIECE_SQUARE + 0 * 32, 32},
    {"piece-square: bishop", MW_PIECE_SQUARE + 1 * 32, 32},
    {"piece-square: knight", MW_PIECE_SQUARE + 2 * 32, 32},
    {"piece-square: rook", MW_PIECE_SQUARE + 3 * 32, 32},
    {"piece-square: queen", MW_PIECE_SQUARE + 4 * 32, 32},
    {"piece-square: king", MW_PIECE_SQUARE + 5 * 32, 32},
    {"knight mobility", MW_KNIGHT_MOBILITY, 9},
    {"bishop mobility", MW_BISHOP_MOBILITY, 14},
    {"rook mobility", MW_ROOK_MOBILITY, 15},
    {"queen mobility", MW_QUEEN_MOBILITY, 28},
    {"king attack by attackers", MW_KING_ATTACK, 8},
    {"safe checks", MW_SAFE_CHECK, 4},
    {"pawn shield", MW_PAWN_SHIELD, 4},
    {"pawn storm", MW_PAWN_STORM, 5},
    {"king file", MW_KING_FILE, 2},
    {"passed pawn", MW_PASSED, 8},
    {"free passed pawn", MW_PASSED_FREE, 8},
    {"passed pawn, own king", MW_PASSED_OWN_KING, 8},
    {"passed pawn, enemy king", MW_PASSED_ENEMY_KING, 8},
    {"doubled, isolated, backward", MW_DOUBLED, 3},
    {"connected pawn", MW_CONNECTED, 8},
    {"bishop pair", MW_BISHOP_PAIR, 1},
    {"rook file", MW_ROOK_FILE, 2},
    {"outpost", MW_OUTPOST, 2},
    {"pawn threat", MW_PAWN_THREAT, 1},
    {"minor threat", MW_MINOR_THREAT, 5},
    {"rook threat", MW_ROOK_THREAT, 5},
    {"hanging", MW_HANGING, 1},
    {"tempo", MW_TEMPO, 1},
};

// The game phase from the pieces on the board: 24 with every minor piece,
// rook and queen there (minor 1, rook 2, queen 4; more counts as 24), 0
// with none.
constexpr int MAX_PHASE = 24;

// A vector with each pair packed in one word, the middlegame value in the
// high half (plus the endgame value's borrow): a sum of counts times
// packed words adds both values at once. The sums wrap modulo 2^32, so
// negative values need no care while each true sum keeps within 16 bits.
struct PackedWeights {
  uint32_t term[MODERN_WEIGHT_COUNT];
};
constexpr PackedWeights PackWeights(const ModernWeights& weights) {
  PackedWeights packed{};
  for (int i = 0; i < MODERN_WEIGHT_COUNT; ++i)
    packed.term[i] = (uint32_t(int32_t(weights.term[i].mg)) << 16) + uint32_t(int32_t(weights.term[i].eg));
  return packed;
}
// The middlegame and endgame halves of a packed sum.
constexpr int PackedEndgame(uint32_t sum) { return int16_t(uint16_t(sum)); }
constexpr int PackedMiddlegame(uint32_t sum) { return int16_t(uint16_t((sum + 0x8000u) >> 16)); }

// The vector the engine plays with, and the same packed.
extern const ModernWeights modern_weights;
extern const PackedWeights packed_modern_weights;
