// The initial position, and the line-occupancy words derived from a set of
// squares.
#include "board/new_game.h"

#include <cstring>

#include "board/keys.h"

namespace {

// Builds the starting Position from a signed board table and matching bitboard constants, then
// derives both hash keys from that table and the key tables. The line-occupancy words come last,
// by a pass over the occupied squares that works for any position whose occupied field is set.
constexpr int kInitialBoard[64] = {
    ROOK,  KNIGHT,  BISHOP,  QUEEN,  KING,  BISHOP,  KNIGHT,  ROOK,   //
    PAWN,  PAWN,    PAWN,    PAWN,   PAWN,  PAWN,    PAWN,    PAWN,   //
    0,     0,       0,       0,      0,     0,       0,       0,      //
    0,     0,       0,       0,      0,     0,       0,       0,      //
    0,     0,       0,       0,      0,     0,       0,       0,      //
    0,     0,       0,       0,      0,     0,       0,       0,      //
    -PAWN, -PAWN,   -PAWN,   -PAWN,  -PAWN, -PAWN,   -PAWN,   -PAWN,  //
    -ROOK, -KNIGHT, -BISHOP, -QUEEN, -KING, -BISHOP, -KNIGHT, -ROOK,
};

constexpr Bitboard Bit(int square) { return Bitboard(1) << square; }

}  // namespace

const int* InitialBoard() { return kInitialBoard; }

void SetLineOccupancy(Position& p) {
  // The loop below only sets bits, so old contents must go first; InitialPosition passes these
  // arrays uninitialised.
  std::memset(p.diag_a1_occ, 0, sizeof p.diag_a1_occ);
  std::memset(p.diag_h1_occ, 0, sizeof p.diag_h1_occ);
  std::memset(p.diag_file_occ, 0, sizeof p.diag_file_occ);
  std::memset(p.diag_rank_occ, 0, sizeof p.diag_rank_occ);
  for (int square = 0; square < 64; ++square) {
    if (!(p.occupied & Bit(square))) continue;
    const int file = FileOf(square), rank = RankOf(square);
    // Both diagonal indices run 0 to 14. For e4 (square 28, file 4, rank 3), bit 4 is set in
    // diag_a1_occ[7] and diag_h1_occ[8], bit 3 in diag_file_occ[4] and bit 4 in diag_rank_occ[3].
    p.diag_a1_occ[file + rank] |= 1 << file;
    p.diag_h1_occ[file - rank + 7] |= 1 << file;
    p.diag_file_occ[file] |= 1 << rank;
    p.diag_rank_occ[rank] |= 1 << file;
  }
}

Position InitialPosition() {
  Position p;
  std::memcpy(p.board, kInitialBoard, sizeof p.board);

  p.white_pawns = 0xFFull << 8;
  p.black_pawns = 0xFFull << 48;
  p.white_knights = Bit(1) | Bit(6);
  p.black_knights = Bit(57) | Bit(62);
  p.white_bishops = Bit(2) | Bit(5);
  p.black_bishops = Bit(58) | Bit(61);
  p.white_rooks = Bit(0) | Bit(7);
  p.black_rooks = Bit(56) | Bit(63);
  p.white_queens = Bit(3);
  p.black_queens = Bit(59);
  p.white_bishops_queens = Bit(2) | Bit(3) | Bit(5);
  p.black_bishops_queens = Bit(58) | Bit(59) | Bit(61);
  p.white_rooks_queens = Bit(0) | Bit(3) | Bit(7);
  p.black_rooks_queens = Bit(56) | Bit(59) | Bit(63);
  p.white_pieces = 0xFFFFull;
  p.black_pieces = 0xFFFFull << 48;
  p.occupied = p.white_pieces | p.black_pieces;

  p.white_king = 4;
  p.black_king = 60;
  p.enpassant_bitboard = 0;
  p.enpassant_square = -1;
  // 8 pawns, 4 minor pieces, 2 rooks and a queen: 800 + 1200 + 1000 + 900; the king adds nothing.
  p.white_material = p.black_material = 3900;
  // Pawns and king are left out: 2 knights, 2 bishops, 2 rooks and a queen.
  p.white_count_pieces = p.black_count_pieces = 7;
  p.WhiteOO = p.WhiteOOO = p.blackOO = p.blackOOO = 1;
  p.untouched_squares = p.occupied;

  p.pawn_hash_key = 0;
  for (int file = 0; file < 8; ++file)
    p.pawn_hash_key ^= piece_keys[WHITE][PAWN][8 + file] ^ piece_keys[BLACK][PAWN][48 + file];
  // Pawns are already in this key, so the next loop adds the back ranks only; a second XOR would
  // cancel them.
  p.hash_key = p.pawn_hash_key;
  for (int file = 0; file < 8; ++file) {
    p.hash_key ^= piece_keys[WHITE][kInitialBoard[file]][file];
    // Black codes are negative on the board, hence the sign change before indexing.
    p.hash_key ^= piece_keys[BLACK][-kInitialBoard[56 + file]][56 + file];
  }
  // side_key is part of the key while White is to move, and each change of side toggles it.
  p.hash_key ^= castling_keys[CASTLE_WHITE_OO] ^ castling_keys[CASTLE_WHITE_OOO] ^
                castling_keys[CASTLE_BLACK_OO] ^ castling_keys[CASTLE_BLACK_OOO] ^ side_key;

  p.repetition_start = 0;
  // Slot 0 counts as taken, so the first move's key goes to slot 1.
  p.repetition_end = 1;
  p.repeated = 0;
  p.white_to_move = 1;
  SetLineOccupancy(p);
  return p;
}
