// Forsyth-Edwards notation: the reader, which builds a complete, consistent
// Position, and the writer of the tools and the fuzz targets.
#include "board/fen.h"

#include <cstdio>
#include <cstring>

#include "board/bits.h"
#include "board/keys.h"
#include "board/new_game.h"
#include "movegen/attacks.h"

namespace {

// Turns position text into a Position and a Position back into text. ReadFen walks the fields from
// left to right with one cursor, writing board, rights and target straight into p, and then
// derives the sets, line words, untouched squares and keys from them. FillSets has to come before
// SetLineOccupancy, which reads the occupied set it builds. The key tables must be drawn
// beforehand, as both keys are computed from them. HasPlayableMaterial is a separate test that
// ReadFen does not apply.
int CodeOfLetter(char c) {
  switch (c) {
    case 'P':
      return PAWN;
    case 'B':
      return BISHOP;
    case 'N':
      return KNIGHT;
    case 'R':
      return ROOK;
    case 'Q':
      return QUEEN;
    case 'K':
      return KING;
    case 'p':
      return -PAWN;
    case 'b':
      return -BISHOP;
    case 'n':
      return -KNIGHT;
    case 'r':
      return -ROOK;
    case 'q':
      return -QUEEN;
    case 'k':
      return -KING;
    default:
      return 0;
  }
}

const char* SkipSpaces(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

// A field of at most nine decimal digits (a move counter), so that its
// value fits an int; true when one is there.
bool ReadCounter(const char*& s, int& value) {
  if (*s < '0' || *s > '9') return false;
  int digits = 0;
  value = 0;
  while (*s >= '0' && *s <= '9') {
    if (++digits > 9) return false;
    value = value * 10 + (*s++ - '0');
  }
  return true;
}

// Rebuilds the sets, material and piece counts from p.board alone. Kings enter only their side's
// piece set and king square, and pawns are left out of the piece counts, which MakeMove keeps the
// same way.
void FillSets(Position& p) {
  // Indexed by piece kind. Slots 0 and KING can stay null because empty squares and kings leave
  // the loop body before the lookup.
  Bitboard* const white_sets[7] = {nullptr,        &p.white_pawns,  &p.white_bishops, &p.white_knights,
                                   &p.white_rooks, &p.white_queens, nullptr};
  Bitboard* const black_sets[7] = {nullptr,        &p.black_pawns,  &p.black_bishops, &p.black_knights,
                                   &p.black_rooks, &p.black_queens, nullptr};
  p.white_pawns = p.white_bishops = p.white_knights = p.white_rooks = p.white_queens = 0;
  p.black_pawns = p.black_bishops = p.black_knights = p.black_rooks = p.black_queens = 0;
  p.white_pieces = p.black_pieces = 0;
  p.white_material = p.black_material = 0;
  p.white_count_pieces = p.black_count_pieces = 0;
  for (int square = 0; square < 64; ++square) {
    const int code = p.board[square];
    if (!code) continue;
    const Bitboard bit = Bitboard(1) << square;
    const int kind = code < 0 ? -code : code;
    const bool white = code > 0;
    (white ? p.white_pieces : p.black_pieces) |= bit;
    if (kind == KING) {
      (white ? p.white_king : p.black_king) = square;
      continue;
    }
    *(white ? white_sets : black_sets)[kind] |= bit;
    (white ? p.white_material : p.black_material) += material_value[kind];
    if (kind != PAWN) ++(white ? p.white_count_pieces : p.black_count_pieces);
  }
  p.white_bishops_queens = p.white_bishops | p.white_queens;
  p.black_bishops_queens = p.black_bishops | p.black_queens;
  p.white_rooks_queens = p.white_rooks | p.white_queens;
  p.black_rooks_queens = p.black_rooks | p.black_queens;
  p.occupied = p.white_pieces | p.black_pieces;
}

}  // namespace

bool ReadFen(const char* fen, Position& p, FenCounters* counters) {
  if (!fen) return false;
  std::memset(&p, 0, sizeof p);
  const char* s = SkipSpaces(fen);

  // Placement, rank 8 first.
  int white_kings = 0, black_kings = 0;
  for (int rank = 7; rank >= 0; --rank) {
    int file = 0;
    while (file < 8) {
      const char c = *s++;
      if (c >= '1' && c <= '8') {
        if (file + (c - '0') > 8) return false;
        file += c - '0';
        continue;
      }
      const int code = CodeOfLetter(c);
      if (!code) return false;
      const int kind = code < 0 ? -code : code;
      if (kind == PAWN && (rank == 0 || rank == 7)) return false;
      if (code == KING) ++white_kings;
      if (code == -KING) ++black_kings;
      p.board[rank * 8 + file++] = code;
    }
    if (rank > 0 && *s++ != '/') return false;
  }
  if (white_kings != 1 || black_kings != 1) return false;

  // Side to move.
  if (*s != ' ' && *s != '\t') return false;
  s = SkipSpaces(s);
  if (*s == 'w') p.white_to_move = 1;
  else if (*s == 'b') p.white_to_move = 0;
  else return false;
  ++s;

  // Castling rights, each held only with king and rook on their squares.
  if (*s != ' ' && *s != '\t') return false;
  s = SkipSpaces(s);
  if (*s == '-') {
    ++s;
  } else {
    int count = 0;
    for (; *s && *s != ' ' && *s != '\t'; ++s, ++count) {
      int32_t* right;
      int king, rook, colour;
      switch (*s) {
        case 'K':
          right = &p.WhiteOO, king = 4, rook = 7, colour = 1;
          break;
        case 'Q':
          right = &p.WhiteOOO, king = 4, rook = 0, colour = 1;
          break;
        case 'k':
          right = &p.blackOO, king = 60, rook = 63, colour = -1;
          break;
        case 'q':
          right = &p.blackOOO, king = 60, rook = 56, colour = -1;
          break;
        default:
          return false;
      }
      if (*right || p.board[king] != colour * KING || p.board[rook] != colour * ROOK) return false;
      *right = 1;
    }
    if (count == 0) return false;
  }

  // En-passant target: empty, with the pawn that passed over it in front of
  // it and the opponent of that pawn to move.
  if (*s != ' ' && *s != '\t') return false;
  s = SkipSpaces(s);
  p.enpassant_square = -1;
  if (*s == '-') {
    ++s;
  } else {
    if (s[0] < 'a' || s[0] > 'h' || s[1] < '1' || s[1] > '8') return false;
    const int square = (s[1] - '1') * 8 + (s[0] - 'a');
    s += 2;
    if (p.white_to_move) {
      if (RankOf(square) != 5 || p.board[square] || p.board[square + 8] || p.board[square - 8] != -PAWN)
        return false;
    } else {
      if (RankOf(square) != 2 || p.board[square] || p.board[square - 8] || p.board[square + 8] != PAWN)
        return false;
    }
    p.enpassant_square = square;
    p.enpassant_bitboard = Bitboard(1) << square;
  }

  // The two move counters are optional: without them the position counts
  // as the first move with no reversible plies behind it.
  FenCounters read = {0, 1};
  const char* rest = SkipSpaces(s);
  if (rest != s && *rest) {
    s = rest;
    if (!ReadCounter(s, read.halfmove_clock)) return false;
    rest = SkipSpaces(s);
    if (rest != s && *rest) {
      s = rest;
      if (!ReadCounter(s, read.fullmove_number)) return false;
    }
  }
  if (*SkipSpaces(s)) return false;

  FillSets(p);
  SetLineOccupancy(p);
  const int* initial = InitialBoard();
  p.untouched_squares = 0;
  for (int square = 0; square < 64; ++square)
    if (initial[square] && p.board[square] == initial[square]) p.untouched_squares |= Bitboard(1) << square;
  p.hash_key = ComputeHashKey(p);
  p.pawn_hash_key = ComputePawnKey(p);
  p.repetition_start = 0;
  p.repetition_end = 1;
  p.repeated = 0;

  // The side that has just moved may not have left its king attacked.
  if (MoverInCheck(p)) return false;
  if (counters) *counters = read;
  return true;
}

bool HasPlayableMaterial(const Position& p) {
  const Bitboard sides[2][5] = {
      {p.white_pawns, p.white_bishops, p.white_knights, p.white_rooks, p.white_queens},
      {p.black_pawns, p.black_bishops, p.black_knights, p.black_rooks, p.black_queens}};
  const int start_count[5] = {8, 2, 2, 2, 1};
  for (const Bitboard* sets : sides) {
    const int pawns = PopCount(sets[0]);
    if (pawns > 8) return false;
    // Every piece beyond the initial set stands for a pawn promoted.
    int promoted = 0;
    for (int kind = 1; kind < 5; ++kind) {
      const int extra = PopCount(sets[kind]) - start_count[kind];
      // A shortage of one kind does not offset a surplus of another: three queens and no rooks
      // still count as two promotions, which leaves room for at most six pawns.
      if (extra > 0) promoted += extra;
    }
    if (pawns + promoted > 8) return false;
  }
  return true;
}

void WriteFen(const Position& p, int fullmove, char* out) {
  // Indexed by piece code plus 6, so -KING gives 0 and KING gives 12. The dot in the middle is not
  // written, because empty squares are counted instead.
  static const char kLetters[] = "kqrnbp.PBNRQK";
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = p.board[rank * 8 + file];
      if (!code) {
        ++empty;
        continue;
      }
      if (empty) *out++ = char('0' + empty);
      empty = 0;
      *out++ = kLetters[code + 6];
    }
    if (empty) *out++ = char('0' + empty);
    if (rank) *out++ = '/';
  }
  *out++ = ' ';
  *out++ = p.white_to_move ? 'w' : 'b';
  *out++ = ' ';
  const char* const rights_start = out;
  if (p.WhiteOO) *out++ = 'K';
  if (p.WhiteOOO) *out++ = 'Q';
  if (p.blackOO) *out++ = 'k';
  if (p.blackOOO) *out++ = 'q';
  if (out == rights_start) *out++ = '-';
  *out++ = ' ';
  if (p.enpassant_square >= 0) {
    *out++ = char('a' + FileOf(p.enpassant_square));
    *out++ = char('1' + RankOf(p.enpassant_square));
  } else {
    *out++ = '-';
  }
  // The stretch includes the key of the position itself, hence the minus one: straight after
  // ReadFen it is 1 - 1 - 0 = 0. The text before this takes at most 71 + 3 + 4 + 1 + 2 = 81
  // characters, so 24 more bytes fit in FEN_BUFFER_SIZE.
  std::snprintf(out, 24, " %d %d", p.repetition_end - 1 - p.repetition_start, fullmove);
}
