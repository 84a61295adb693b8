// Compile-time selection of a colour's fields of the Position record, so the
// hot paths can be written once per side without run-time colour branches.
#pragma once

#include "board/types.h"

// Each accessor picks one field of the record from C at compile time: WHITE (1) takes the white
// field, BLACK (0) the black one, and the branch not taken is discarded on instantiation. Any
// nonzero C counts as white, so the opponent of C is 1 - C, not -C. The first group returns
// references into a mutable Position, for updates in place; the second serves const records and
// returns copies.
template <int C>
inline Bitboard& PiecesOf(Position& p) {
  if constexpr (C) return p.white_pieces;
  else return p.black_pieces;
}
template <int C>
inline Bitboard& PawnsOf(Position& p) {
  if constexpr (C) return p.white_pawns;
  else return p.black_pawns;
}
template <int C>
inline Bitboard& KnightsOf(Position& p) {
  if constexpr (C) return p.white_knights;
  else return p.black_knights;
}
template <int C>
inline Bitboard& BishopsOf(Position& p) {
  if constexpr (C) return p.white_bishops;
  else return p.black_bishops;
}
template <int C>
inline Bitboard& RooksOf(Position& p) {
  if constexpr (C) return p.white_rooks;
  else return p.black_rooks;
}
template <int C>
inline Bitboard& QueensOf(Position& p) {
  if constexpr (C) return p.white_queens;
  else return p.black_queens;
}
// A stored word of its own, not computed from BishopsOf and QueensOf: a write through either of
// those leaves it as it was, so code that moves a bishop or queen must write here too to keep them
// in step.
template <int C>
inline Bitboard& BishopsQueensOf(Position& p) {
  if constexpr (C) return p.white_bishops_queens;
  else return p.black_bishops_queens;
}
template <int C>
inline Bitboard& RooksQueensOf(Position& p) {
  if constexpr (C) return p.white_rooks_queens;
  else return p.black_rooks_queens;
}
template <int C>
inline int32_t& KingOf(Position& p) {
  if constexpr (C) return p.white_king;
  else return p.black_king;
}
template <int C>
inline int32_t& MaterialOf(Position& p) {
  if constexpr (C) return p.white_material;
  else return p.black_material;
}
template <int C>
inline int32_t& CountOf(Position& p) {
  if constexpr (C) return p.white_count_pieces;
  else return p.black_count_pieces;
}

// A const record binds only to these overloads, while a mutable one prefers the references above.
// The value is a snapshot and does not follow later changes to the record.
template <int C>
inline Bitboard PiecesOf(const Position& p) {
  if constexpr (C) return p.white_pieces;
  else return p.black_pieces;
}
template <int C>
inline Bitboard PawnsOf(const Position& p) {
  if constexpr (C) return p.white_pawns;
  else return p.black_pawns;
}
template <int C>
inline Bitboard KnightsOf(const Position& p) {
  if constexpr (C) return p.white_knights;
  else return p.black_knights;
}
template <int C>
inline Bitboard BishopsOf(const Position& p) {
  if constexpr (C) return p.white_bishops;
  else return p.black_bishops;
}
template <int C>
inline Bitboard RooksOf(const Position& p) {
  if constexpr (C) return p.white_rooks;
  else return p.black_rooks;
}
template <int C>
inline Bitboard QueensOf(const Position& p) {
  if constexpr (C) return p.white_queens;
  else return p.black_queens;
}
template <int C>
inline Bitboard BishopsQueensOf(const Position& p) {
  if constexpr (C) return p.white_bishops_queens;
  else return p.black_bishops_queens;
}
template <int C>
inline Bitboard RooksQueensOf(const Position& p) {
  if constexpr (C) return p.white_rooks_queens;
  else return p.black_rooks_queens;
}
template <int C>
inline int KingOf(const Position& p) {
  if constexpr (C) return p.white_king;
  else return p.black_king;
}
