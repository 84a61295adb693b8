// Move text: coordinate notation parsed into move words, the legality test
// against the legal move list, and the two printed forms of a move.
#include "driver/notation.h"

#include "driver/modern_session.h"
#include "movegen/generate.h"

namespace {

// Text such as e7e8q becomes a move word from its squares and the board's contents alone, with 0
// for malformed text; legality is a separate test against the generated moves.
int PromotionCode(char c) {
  switch (c) {
    case 'b':
      return BISHOP;
    case 'n':
      return KNIGHT;
    case 'r':
      return ROOK;
    case 'q':
      return QUEEN;
    default:
      return 0;
  }
}

bool IsFile(char c) { return c >= 'a' && c <= 'h'; }
bool IsRank(char c) { return c >= '1' && c <= '8'; }

int Absolute(int value) { return value < 0 ? -value : value; }

// The four coordinate characters and the promotion letter, if any.
char* WriteCoordinates(Move m, char* buffer) {
  const int from = MoveFrom(m);
  const int to = MoveTo(m);
  char* out = buffer;
  *out++ = char('a' + (from & 7));
  *out++ = char('1' + (from >> 3));
  *out++ = char('a' + (to & 7));
  *out++ = char('1' + (to >> 3));
  switch (MovePromotion(m)) {
    case QUEEN:
      *out++ = 'q';
      break;
    case ROOK:
      *out++ = 'r';
      break;
    case KNIGHT:
      *out++ = 'n';
      break;
    case BISHOP:
      *out++ = 'b';
      break;
    default:
      break;
  }
  *out = '\0';
  return buffer;
}

}  // namespace

Move ParseMove(const Position& p, const char* text) {
  int length = 0;
  while (length < 6 && text[length] != '\0') ++length;
  // Counting stops at 6, so overlong text is refused without being read to its end.
  if (length != 4 && length != 5) return 0;
  if (!IsFile(text[0]) || !IsRank(text[1]) || !IsFile(text[2]) || !IsRank(text[3])) return 0;

  // Files count first, then ranks: e2 gives 4 + 8 * 1 = 12.
  const int from = (text[0] - 'a') + 8 * (text[1] - '1');
  const int to = (text[2] - 'a') + 8 * (text[3] - '1');
  const int mover = Absolute(p.board[from]);
  int captured;
  // The en passant square itself is empty, so a board lookup there would miss the captured pawn.
  if (mover == PAWN && (Bitboard(1) << to) == p.enpassant_bitboard) {
    captured = PAWN;
  } else {
    captured = Absolute(p.board[to]);
  }
  int promotion = 0;
  if (length == 5) {
    promotion = PromotionCode(text[4]);
    if (promotion == 0) return 0;
  }
  return MoveWord(from, to, mover, captured, promotion);
}

int IsLegalMove(const Position& p, Move m) {
  // The list is made on scratch copies, whose keys land in the history slot
  // behind the position's own; a search running meanwhile (the modern mode
  // answers some lines during one) keeps its keys there.
  const KeptHistorySlot kept(p);
  Move moves[LEGAL_LIST_SIZE];
  const Move* end = GenerateLegalMoves(p, moves);
  for (const Move* it = moves; it != end; ++it) {
    if (*it == m) return 1;
  }
  return 0;
}

char* ProtocolMoveText(Move m, char* buffer) { return extended_mode ? CoordinateText(m, buffer) : MoveText(m, buffer); }

char* MoveText(Move m, char* buffer) {
  const char* fixed = nullptr;
  if (m == WHITE_OO_MOVE || m == BLACK_OO_MOVE) fixed = "O-O";
  if (m == WHITE_OOO_MOVE || m == BLACK_OOO_MOVE) fixed = "O-O-O";
  if (!fixed) return WriteCoordinates(m, buffer);
  char* out = buffer;
  while ((*out++ = *fixed++) != '\0') {
  }
  return buffer;
}

char* CoordinateText(Move m, char* buffer) { return WriteCoordinates(m, buffer); }
