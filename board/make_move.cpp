// MakeMove: plays a move word on a Position in place, updating the board,
// every set, the line words, rights, en-passant target, both keys and the key
// history by straight-line steps (no field is recomputed from scratch).
#include "board/make_move.h"

#include "board/keys.h"
#include "board/side_fields.h"
#include "movegen/tables.h"

namespace {

// The bit of a square is loaded: one instruction, where a shift by a
// variable count takes three (and a 32-bit build's 64-bit shift several).
inline Bitboard Bit(int square) { return square_bit[square]; }

// The bit of a file or rank within a line word, loaded for the same reason.
constexpr int32_t line_bit[8] = {1, 2, 4, 8, 16, 32, 64, 128};

// Flips a square in the four line words through it: the square must change
// between empty and occupied. Unsigned arithmetic keeps the indices free of
// sign extensions.
inline void FlipLines(Position& p, unsigned square) {
  const unsigned file = square & 7, rank = square >> 3;
  const int32_t file_bit = line_bit[file], rank_bit = line_bit[rank];
  p.diag_a1_occ[file + rank] ^= file_bit;
  p.diag_h1_occ[file + 7 - rank] ^= file_bit;
  p.diag_file_occ[file] ^= rank_bit;
  p.diag_rank_occ[rank] ^= file_bit;
}

// Revokes a right: its key leaves the hash key only while the right is held.
inline void Revoke(int32_t& right, int which, uint64_t& key) {
  key ^= castling_keys[which] & (uint64_t(0) - uint64_t(right != 0));
  right = 0;
}

template <int C>
inline void RevokeCorner(Position& p, int square, uint64_t& key) {
  if constexpr (C == WHITE) {
    if (square == 0) Revoke(p.WhiteOOO, CASTLE_WHITE_OOO, key);
    else if (square == 7) Revoke(p.WhiteOO, CASTLE_WHITE_OO, key);
  } else {
    if (square == 56) Revoke(p.blackOOO, CASTLE_BLACK_OOO, key);
    else if (square == 63) Revoke(p.blackOO, CASTLE_BLACK_OO, key);
  }
}

// The rare steps below stay out of line, so that the code of the common
// moves keeps its values in registers; each returns its change of the key.
template <int US>
__attribute__((noinline)) uint64_t MoveCastlingRook(Position& p, int from, int to) {
  const Bitboard both = Bit(from) | Bit(to);
  p.board[to] = US ? ROOK : -ROOK;
  p.board[from] = 0;
  p.repetition_start = p.repetition_end;
  RooksOf<US>(p) ^= both;
  RooksQueensOf<US>(p) ^= both;
  PiecesOf<US>(p) ^= both;
  p.occupied ^= both;
  FlipLines(p, from);
  FlipLines(p, to);
  p.untouched_squares &= ~both;
  return piece_keys[US][ROOK][from] ^ piece_keys[US][ROOK][to];
}

// The promotion: the pawn just placed on the to-square becomes the new piece.
template <int US>
__attribute__((noinline)) uint64_t Promote(Position& p, int to, int promotion) {
  const Bitboard to_bit = Bit(to);
  const uint64_t k = piece_keys[US][PAWN][to];
  uint64_t key = k;
  p.pawn_hash_key ^= k;
  PawnsOf<US>(p) ^= to_bit;
  MaterialOf<US>(p) += material_value[promotion] - 100;
  ++CountOf<US>(p);
  p.board[to] = US ? promotion : -promotion;
  switch (promotion) {
    case BISHOP:
      key ^= piece_keys[US][BISHOP][to];
      BishopsOf<US>(p) ^= to_bit;
      BishopsQueensOf<US>(p) ^= to_bit;
      break;
    case KNIGHT:
      key ^= piece_keys[US][KNIGHT][to];
      KnightsOf<US>(p) ^= to_bit;
      break;
    case ROOK:
      key ^= piece_keys[US][ROOK][to];
      RooksOf<US>(p) ^= to_bit;
      RooksQueensOf<US>(p) ^= to_bit;
      break;
    case QUEEN:
      key ^= piece_keys[US][QUEEN][to];
      QueensOf<US>(p) ^= to_bit;
      BishopsQueensOf<US>(p) ^= to_bit;
      RooksQueensOf<US>(p) ^= to_bit;
      break;
    default:
      break;
  }
  return key;
}

// The en-passant capture, the whole move: the pawn taken stands behind the
// to-square. key already holds the side's and the old target's changes.
template <int US, bool RECORD>
__attribute__((noinline)) void MakeEnPassant(Position& p, int from, int to, uint64_t key, uint64_t* history) {
  constexpr int THEM = 1 - US;
  const int victim = US ? to - 8 : to + 8;
  const Bitboard from_bit = Bit(from), to_bit = Bit(to), victim_bit = Bit(victim);
  const Bitboard both = from_bit | to_bit;
  p.enpassant_bitboard = 0;
  p.enpassant_square = -1;
  p.occupied = ((p.occupied & ~from_bit) | to_bit) ^ victim_bit;
  p.untouched_squares &= ~(both | victim_bit);
  PiecesOf<US>(p) ^= both;
  PawnsOf<US>(p) ^= both;
  PiecesOf<THEM>(p) ^= victim_bit;
  PawnsOf<THEM>(p) ^= victim_bit;
  FlipLines(p, from);
  FlipLines(p, to);
  FlipLines(p, victim);
  p.board[from] = 0;
  p.board[to] = US ? PAWN : -PAWN;
  p.board[victim] = 0;
  const uint64_t k = piece_keys[US][PAWN][from] ^ piece_keys[US][PAWN][to] ^ piece_keys[THEM][PAWN][victim];
  key ^= k;
  p.pawn_hash_key ^= k;
  MaterialOf<THEM>(p) -= material_value[PAWN];
  p.repetition_start = p.repetition_end;
  p.white_to_move = THEM;
  p.hash_key = key;
  if constexpr (RECORD) history[p.repetition_end] = key;
  ++p.repetition_end;
}

// The steps that only some moves need (promotion, double step, castling
// rook) sit in the case of the piece that alone can make them, so that the
// common moves test for none of them. Without RECORD the key goes to no
// history (history is not used).
template <int US, bool RECORD>
void MakeMoveFor(Position& p, Move m, uint64_t* history) {
  constexpr int THEM = 1 - US;
  const int from = MoveFrom(m), to = MoveTo(m);
  const int piece = MovePiece(m), captured = MoveCaptured(m);
  uint64_t key = p.hash_key ^ side_key;

  // The old en-passant target goes; an en-passant capture is recognised by
  // it and played apart, so that no value of it stays live here.
  if (p.enpassant_bitboard) {
    const int old_target = p.enpassant_square;
    key ^= enpassant_keys[old_target];
    if (captured == PAWN && to == old_target) return MakeEnPassant<US, RECORD>(p, from, to, key, history);
    p.enpassant_bitboard = 0;
    p.enpassant_square = -1;
  }

  // Squares. The to-square's line bits change only when it was empty.
  const Bitboard from_bit = Bit(from), to_bit = Bit(to), both = from_bit | to_bit;
  p.occupied = (p.occupied & ~from_bit) | to_bit;
  p.untouched_squares &= ~both;
  PiecesOf<US>(p) ^= both;
  FlipLines(p, from);
  if (!captured) FlipLines(p, to);

  // The mover.
  p.board[from] = 0;
  p.board[to] = US ? piece : -piece;
  switch (piece) {
    case PAWN: {
      const uint64_t k = piece_keys[US][PAWN][from] ^ piece_keys[US][PAWN][to];
      key ^= k;
      p.pawn_hash_key ^= k;
      PawnsOf<US>(p) ^= both;
      p.repetition_start = p.repetition_end;
      if (const int promotion = MovePromotion(m)) {
        key ^= Promote<US>(p, to, promotion);
      } else if ((US ? to - from : from - to) == 16) {
        // A double step sets the new target.
        const int passed = US ? from + 8 : to + 8;
        p.enpassant_square = passed;
        p.enpassant_bitboard = Bit(passed);
        key ^= enpassant_keys[passed];
      }
      break;
    }
    case BISHOP:
      key ^= piece_keys[US][BISHOP][from] ^ piece_keys[US][BISHOP][to];
      BishopsOf<US>(p) ^= both;
      BishopsQueensOf<US>(p) ^= both;
      break;
    case KNIGHT:
      key ^= piece_keys[US][KNIGHT][from] ^ piece_keys[US][KNIGHT][to];
      KnightsOf<US>(p) ^= both;
      break;
    case ROOK:
      key ^= piece_keys[US][ROOK][from] ^ piece_keys[US][ROOK][to];
      RooksOf<US>(p) ^= both;
      RooksQueensOf<US>(p) ^= both;
      RevokeCorner<US>(p, from, key);
      break;
    case QUEEN:
      key ^= piece_keys[US][QUEEN][from] ^ piece_keys[US][QUEEN][to];
      QueensOf<US>(p) ^= both;
      BishopsQueensOf<US>(p) ^= both;
      RooksQueensOf<US>(p) ^= both;
      break;
    case KING:
      key ^= piece_keys[US][KING][from] ^ piece_keys[US][KING][to];
      KingOf<US>(p) = to;
      // The castling rook; the word alone decides.
      if constexpr (US == WHITE) {
        Revoke(p.WhiteOO, CASTLE_WHITE_OO, key);
        Revoke(p.WhiteOOO, CASTLE_WHITE_OOO, key);
        if (m == WHITE_OO_MOVE) key ^= MoveCastlingRook<US>(p, 7, 5);
        else if (m == WHITE_OOO_MOVE) key ^= MoveCastlingRook<US>(p, 0, 3);
      } else {
        Revoke(p.blackOO, CASTLE_BLACK_OO, key);
        Revoke(p.blackOOO, CASTLE_BLACK_OOO, key);
        if (m == BLACK_OO_MOVE) key ^= MoveCastlingRook<US>(p, 63, 61);
        else if (m == BLACK_OOO_MOVE) key ^= MoveCastlingRook<US>(p, 56, 59);
      }
      break;
    default:
      break;
  }

  // The capture.
  if (captured) {
    p.repetition_start = p.repetition_end;
    MaterialOf<THEM>(p) -= material_value[captured];
    PiecesOf<THEM>(p) ^= to_bit;
    switch (captured) {
      case PAWN: {
        const uint64_t k = piece_keys[THEM][PAWN][to];
        key ^= k;
        p.pawn_hash_key ^= k;
        PawnsOf<THEM>(p) ^= to_bit;
        break;
      }
      case BISHOP:
        key ^= piece_keys[THEM][BISHOP][to];
        BishopsOf<THEM>(p) ^= to_bit;
        BishopsQueensOf<THEM>(p) ^= to_bit;
        --CountOf<THEM>(p);
        break;
      case KNIGHT:
        key ^= piece_keys[THEM][KNIGHT][to];
        KnightsOf<THEM>(p) ^= to_bit;
        --CountOf<THEM>(p);
        break;
      case ROOK:
        key ^= piece_keys[THEM][ROOK][to];
        RooksOf<THEM>(p) ^= to_bit;
        RooksQueensOf<THEM>(p) ^= to_bit;
        --CountOf<THEM>(p);
        RevokeCorner<THEM>(p, to, key);
        break;
      case QUEEN:
        key ^= piece_keys[THEM][QUEEN][to];
        QueensOf<THEM>(p) ^= to_bit;
        BishopsQueensOf<THEM>(p) ^= to_bit;
        RooksQueensOf<THEM>(p) ^= to_bit;
        --CountOf<THEM>(p);
        break;
      default:
        break;
    }
  }

  // Side to move and history.
  p.white_to_move = THEM;
  p.hash_key = key;
  if constexpr (RECORD) history[p.repetition_end] = key;
  ++p.repetition_end;
}

}  // namespace

void MakeMove(Position& p, Move m, uint64_t* history) {
  if (p.white_to_move) MakeMoveFor<WHITE, true>(p, m, history);
  else MakeMoveFor<BLACK, true>(p, m, history);
}

void MakeMoveUnrecorded(Position& p, Move m) {
  if (p.white_to_move) MakeMoveFor<WHITE, false>(p, m, nullptr);
  else MakeMoveFor<BLACK, false>(p, m, nullptr);
}
