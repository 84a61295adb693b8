// Move text: coordinate notation parsed into move words and the legality
// test against the legal move list.
#include "game/notation.h"

#include "game/engine_voice.h"
#include "movegen/generate.h"

namespace {

// Lower-case letters alone match; 0 stands for no promotion piece, which ParseMove takes as a
// refusal of the whole text.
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

}  // namespace

Move ParseMove(const Position& p, const char* text) {
  // Counting stops at six characters, enough to refuse a longer text without reading on.
  int length = 0;
  while (length < 6 && text[length] != '\0') ++length;
  if (length != 4 && length != 5) return 0;
  if (!IsFile(text[0]) || !IsRank(text[1]) || !IsFile(text[2]) || !IsRank(text[3])) return 0;

  // Squares run from a1 = 0 to h8 = 63: "e2e4" gives 4 + 8 * 1 = 12 and 4 + 8 * 3 = 28.
  const int from = (text[0] - 'a') + 8 * (text[1] - '1');
  const int to = (text[2] - 'a') + 8 * (text[3] - '1');
  const int mover = Absolute(p.board[from]);
  int captured;
  // The en-passant target square is empty, so the board would give captured 0 and the word would
  // not equal the generated one.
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

// Whole words are compared, so a pawn reaching the last rank without a promotion letter matches
// nothing.
int IsLegalMove(const Position& p, Move m) {
  Move moves[LEGAL_LIST_SIZE];
  const Move* end = GenerateLegalMoves(p, moves);
  for (const Move* it = moves; it != end; ++it) {
    if (*it == m) return 1;
  }
  return 0;
}

char* ProtocolMoveText(const EngineVoice& voice, Move m, char* buffer) { return voice.move_text(m, buffer); }
