// The board drawn for a person: the squares with their pieces, Black's
// marked with a star, between the file letters and the rank numbers.
#include "game/board_display.h"

#include <cstdio>

namespace {

void WriteBorder() {
  printf(" ");
  for (int i = 0; i < 8; ++i) printf("+--");
  printf("+\n");
}

}  // namespace

void DrawBoard(const Position& p) {
  static const char letters[] = " pBNRQK";
  printf("   a  b  c  d  e  f  g  h\n");
  for (int rank = 7; rank >= 0; --rank) {
    WriteBorder();
    printf("%c", '1' + rank);
    for (int file = 0; file < 8; ++file) {
      const int piece = p.board[rank * 8 + file];
      const int code = piece < 0 ? -piece : piece;
      printf("|%c%c", piece < 0 ? '*' : ' ', code <= KING ? letters[code] : '?');
    }
    printf("|%c\n", '1' + rank);
  }
  WriteBorder();
  printf("   a  b  c  d  e  f  g  h\n");
}
