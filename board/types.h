// Core chess types shared by every subsystem: squares, colours, piece codes,
// the packed move word, score constants and the Position record.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Move = uint32_t;  // bits 0-5 from, 6-11 to, 12-14 piece, 15-17 captured, 18-20 promotion

// Colours (also the encoding of white_to_move and engine_side).
enum { BLACK = 0, WHITE = 1 };

// Absolute piece codes; Black pieces are negative on the board.
enum { EMPTY = 0, PAWN = 1, BISHOP = 2, KNIGHT = 3, ROOK = 4, QUEEN = 5, KING = 6 };

// Castling is the king's two-square move, recognised by these exact words.
constexpr Move WHITE_OO_MOVE = 24964;   // e1g1
constexpr Move WHITE_OOO_MOVE = 24708;  // e1c1
constexpr Move BLACK_OO_MOVE = 28604;   // e8g8
constexpr Move BLACK_OOO_MOVE = 28348;  // e8c8

constexpr int MAX_PLY = 20;  // per-ply rows 0..19
constexpr int KEY_HISTORY_SIZE = 1056;

// Scores, centipawns from the side to move's point of view.
constexpr int INFINITE_SCORE = 20000;
constexpr int MATE_SCORE = 10000;     // a side mated at ply p scores p - 10000
constexpr int MATE_THRESHOLD = 9000;  // magnitude above this is a mate score
constexpr int DRAW_SCORE = 30;        // -30 for engine_side to move, +30 otherwise

// Material of a piece by piece code, as the Position's material fields count
// it: the king counts nothing, and code 7 is covered so that any 3-bit field
// of a move word indexes the table safely.
inline constexpr int material_value[8] = {0, 100, 300, 300, 500, 900, 0, 0};

inline int MoveFrom(Move m) { return int(m & 63); }
inline int MoveTo(Move m) { return int((m >> 6) & 63); }
inline int MovePiece(Move m) { return int((m >> 12) & 7); }
inline int MoveCaptured(Move m) { return int((m >> 15) & 7); }
inline int MovePromotion(Move m) { return int((m >> 18) & 7); }
inline Move MoveWord(int from, int to, int piece, int captured, int promotion) {
  return Move(from) | Move(to) << 6 | Move(piece) << 12 | Move(captured) << 15 | Move(promotion) << 18;
}

inline int FileOf(int square) { return square & 7; }
inline int RankOf(int square) { return square >> 3; }

// The whole position, copied by value for every move (copy-make).
// Field order and types are fixed; all ints are 32-bit. The i386 Linux
// convention aligns 64-bit fields to 4 bytes only; the two alignments below
// give such a build the x86-64 layout of 672 bytes. Otherwise
// untouched_squares, which every move updates, would straddle a cache line,
// and the records of an array (one per search ply) would lie at 4-byte
// offsets, so that their whole-record copies straddle cache lines too; at
// 672 bytes every record of an array aligned to 32 bytes starts on a
// 32-byte boundary.
struct alignas(16) Position {
  int32_t board[64];
  Bitboard occupied;
  Bitboard white_pieces, black_pieces;
  Bitboard white_queens, black_queens;
  Bitboard white_knights, black_knights;
  Bitboard white_rooks, black_rooks;
  Bitboard white_bishops, black_bishops;
  Bitboard white_pawns, black_pawns;
  Bitboard white_bishops_queens, black_bishops_queens;
  Bitboard white_rooks_queens, black_rooks_queens;
  int32_t white_king, black_king;
  Bitboard enpassant_bitboard;
  int32_t enpassant_square;
  int32_t white_material, black_material;
  int32_t white_count_pieces, black_count_pieces;
  int32_t WhiteOO, WhiteOOO, blackOO, blackOOO;
  alignas(8) Bitboard untouched_squares;
  uint64_t hash_key;
  uint64_t pawn_hash_key;
  int32_t repetition_start;  // index into the key history
  int32_t repetition_end;    // index of the next free slot
  int32_t repeated;
  int32_t white_to_move;
  int32_t diag_a1_occ[15];
  int32_t diag_h1_occ[15];
  int32_t diag_file_occ[8];
  int32_t diag_rank_occ[8];

  // Static evaluation for the side to move (eval/evaluate.cpp), with the
  // engine playing engine_side (its draws score -DRAW_SCORE).
  int Evaluate(int engine_side, int alpha, int beta) const;
  // Material outcome of the exchange started by m on its to-square (eval/static_exchange.cpp).
  int StaticExchange(Move m) const;
};
static_assert(sizeof(Position) == 672, "one layout on every platform");

// Draw by the hundred-ply rule or third occurrence, over the keys that
// p.repetition_start and p.repetition_end index in history; sets p.repeated.
int IsDraw(Position& p, const uint64_t* history);
