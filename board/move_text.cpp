// The two printed forms of a move word; buffers of 8 characters hold either.
#include "board/move_text.h"

namespace {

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
