// MakeMove: plays a move word on a Position in place, updating the board,
// every set, the line words, rights, en-passant target, both keys and the key
// history by straight-line steps (no field is recomputed from scratch).
#include "board/make_move.h"

#include "board/keys.h"
#include "board/side_fields.h"

namespace {

inline Bitboard Bit(int square) { return Bitboard(1) << square; }

inline void SetLines(Position& p, int square) {
  const int file = square & 7, rank = square >> 3;
  p.diag_a1_occ[file + rank] |= 1 << file;
  p.diag_h1_occ[file - rank + 7] |= 1 << file;
  p.diag_file_occ[file] |= 1 << rank;
  p.diag_rank_occ[rank] |= 1 << file;
}

inline void ClearLines(Position& p, int square) {
  const int file = square & 7, rank = square >> 3;
  p.diag_a1_occ[file + rank] &= ~(1 << file);
  p.diag_h1_occ[file - rank + 7] &= ~(1 << file);
  p.diag_file_occ[file] &= ~(1 << rank);
  p.diag_rank_occ[rank] &= ~(1 << file);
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

template <int US>
inline void MoveCastlingRook(Position& p, int from, int to, uint64_t& key) {
  const Bitboard both = Bit(from) | Bit(to);
  key ^= piece_keys[US][ROOK][from] ^ piece_keys[US][ROOK][to];
  p.board[to] = US ? ROOK : -ROOK;
  p.board[from] = 0;
  p.repetition_start = p.repetition_end;
  RooksOf<US>(p) ^= both;
  RooksQueensOf<US>(p) ^= both;
  PiecesOf<US>(p) ^= both;
  p.occupied ^= both;
  ClearLines(p, from);
  SetLines(p, to);
  p.untouched_squares &= ~both;
}

template <int US>
void MakeMoveFor(Position& p, Move m) {
  constexpr int THEM = 1 - US;
  const int from = MoveFrom(m), to = MoveTo(m);
  const int piece = MovePiece(m), captured = MoveCaptured(m), promotion = MovePromotion(m);
  const Bitboard from_bit = Bit(from), to_bit = Bit(to), both = from_bit | to_bit;
  uint64_t key = p.hash_key;

  // Squares.
  p.occupied = (p.occupied & ~from_bit) | to_bit;
  ClearLines(p, from);
  SetLines(p, to);
  p.untouched_squares &= ~both;

  // The mover.
  PiecesOf<US>(p) ^= both;
  switch (piece) {
    case PAWN: {
      const uint64_t k = piece_keys[US][PAWN][from] ^ piece_keys[US][PAWN][to];
      key ^= k;
      p.pawn_hash_key ^= k;
      PawnsOf<US>(p) ^= both;
      p.repetition_start = p.repetition_end;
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
      if constexpr (US == WHITE) {
        Revoke(p.WhiteOO, CASTLE_WHITE_OO, key);
        Revoke(p.WhiteOOO, CASTLE_WHITE_OOO, key);
      } else {
        Revoke(p.blackOO, CASTLE_BLACK_OO, key);
        Revoke(p.blackOOO, CASTLE_BLACK_OOO, key);
      }
      break;
    default:
      break;
  }
  p.board[from] = 0;
  p.board[to] = US ? piece : -piece;

  // The capture.
  if (captured) {
    p.repetition_start = p.repetition_end;
    MaterialOf<THEM>(p) -= material_value[captured];
    if (captured == PAWN && to == p.enpassant_square) {
      const int victim = US ? to - 8 : to + 8;
      const Bitboard victim_bit = Bit(victim);
      p.board[victim] = 0;
      PawnsOf<THEM>(p) ^= victim_bit;
      PiecesOf<THEM>(p) ^= victim_bit;
      p.occupied ^= victim_bit;
      ClearLines(p, victim);
      p.untouched_squares &= ~victim_bit;
      const uint64_t k = piece_keys[THEM][PAWN][victim];
      key ^= k;
      p.pawn_hash_key ^= k;
    } else {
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
  }

  // The promotion: the pawn on the to-square becomes the new piece.
  if (promotion) {
    const uint64_t k = piece_keys[US][PAWN][to];
    key ^= k;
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
  }

  // The castling rook; the word alone decides.
  if constexpr (US == WHITE) {
    if (m == WHITE_OO_MOVE) MoveCastlingRook<US>(p, 7, 5, key);
    else if (m == WHITE_OOO_MOVE) MoveCastlingRook<US>(p, 0, 3, key);
  } else {
    if (m == BLACK_OO_MOVE) MoveCastlingRook<US>(p, 63, 61, key);
    else if (m == BLACK_OOO_MOVE) MoveCastlingRook<US>(p, 56, 59, key);
  }

  // The en-passant target: the old one goes, a double step sets a new one.
  if (p.enpassant_bitboard) {
    key ^= enpassant_keys[p.enpassant_square];
    p.enpassant_bitboard = 0;
    p.enpassant_square = -1;
  }
  if (piece == PAWN && (US ? to - from : from - to) == 16) {
    const int passed = US ? from + 8 : to + 8;
    p.enpassant_square = passed;
    p.enpassant_bitboard = Bit(passed);
    key ^= enpassant_keys[passed];
  }

  // Side to move and history.
  p.white_to_move = THEM;
  key ^= side_key;
  p.hash_key = key;
  key_history[p.repetition_end] = key;
  ++p.repetition_end;
}

}  // namespace

void MakeMove(Position& p, Move m) {
  if (p.white_to_move) MakeMoveFor<WHITE>(p, m);
  else MakeMoveFor<BLACK>(p, m);
}
