// Static exchange evaluation: exchanges counted by hand, each checked as
// given and with the board turned (colours swapped, ranks mirrored).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "eval/evaluate.h"
#include "movegen/tables.h"

namespace {

// The same position seen from the other side: ranks in reverse order,
// colours and side to move swapped, rights and en-passant target mirrored.
std::string MirrorFen(const std::string& fen) {
  const size_t space = fen.find(' ');
  std::string placement = fen.substr(0, space);
  std::string ranks[8];
  int n = 0;
  for (char c : placement) {
    if (c == '/') ++n;
    else ranks[n] += char(std::isupper(c) ? std::tolower(c) : std::toupper(c));
  }
  std::string out;
  for (int i = 7; i >= 0; --i) out += ranks[i] + (i ? "/" : "");

  const char* rest = fen.c_str() + space + 1;
  char side = 0, castling[5] = {0}, target[3] = {0};
  std::sscanf(rest, "%c %4s %2s", &side, castling, target);
  out += side == 'w' ? " b " : " w ";
  std::string rights;
  const char order[] = "KQkq";
  for (const char* r = order; *r; ++r) {
    const char mirrored = char(std::isupper(*r) ? std::tolower(*r) : std::toupper(*r));
    if (std::strchr(castling, mirrored)) rights += *r;
  }
  out += rights.empty() ? "-" : rights;
  out += ' ';
  if (target[0] == '-') out += '-';
  else out += std::string(1, target[0]) + char('1' + '8' - target[1]);
  return out + " 0 1";
}

int SquareOf(const char* text) { return (text[1] - '1') * 8 + (text[0] - 'a'); }
int Mirror(int square) { return square ^ 56; }

// The move word for coordinate text in p, built from the board so that
// moves the generators would refuse (a king walking into attack) can be
// valued too.
Move WordOf(const Position& p, int from, int to, char promotion) {
  const int piece = std::abs(p.board[from]);
  int captured = std::abs(p.board[to]);
  if (piece == PAWN && to == p.enpassant_square) captured = PAWN;
  const char* letters = "  bnrq";
  int code = 0;
  if (promotion) code = int(std::strchr(letters, promotion) - letters);
  return MoveWord(from, to, piece, captured, code);
}

class StaticExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool tables_built = (InitTables(), true);
    (void)tables_built;
  }
};

TEST_F(StaticExchangeTest, Exchanges) {
  struct Case {
    const char* fen;
    const char* move;
    int score;
    int turned;  // with the board turned
  };
  const Case cases[] = {
      // Pawn takes an undefended knight, then one defended by a pawn.
      {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 300, 300},
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 200, 200},
      // Queen takes a pawn defended by a pawn.
      {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -800, -800},
      // Rook takes rook; after the recapture the queen behind takes back.
      {"3rk3/8/8/3r4/8/8/3R4/3QK3 w - - 0 1", "d2d5", 500, 500},
      // Bishop takes a pawn defended only by a rook.
      {"3rk3/8/8/3p4/8/1B6/8/4K3 w - - 0 1", "b3d5", -200, -200},
      // King takes a defended pawn.
      {"4k3/8/8/8/8/6n1/4p3/4K3 w - - 0 1", "e1e2", -4400, -4400},
      // Queen promotion, unattacked and attacked by an undefended rook.
      {"k7/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", 800, 800},
      {"r6k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", -100, -100},
      // En passant takes a pawn that is not on the target square.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100, 100},
      {"4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0, 0},
      // A quiet move to a safe square, and one into a pawn's attack.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", 0, 0},
      {"4k3/8/2p5/8/8/2N5/8/4K3 w - - 0 1", "c3b5", -300, -300},
      // Of two rooks the one on the higher square goes first: here d6, which
      // opens the file for Black's rook on d8; turned, the rook on d8 (the
      // former d1) goes first and the result is 100.
      {"q2r3k/8/3R1n2/3p4/4P3/8/8/3R2K1 w - - 0 1", "e4d5", 0, 100},
      // The knight recaptures before the bishop, which keeps the black
      // bishop on a2 hidden longer; the bishop first would give 0.
      {"3r3k/8/5n2/3p4/4P3/1BN5/b7/6K1 w - - 0 1", "e4d5", 100, 100},
  };
  for (const Case& c : cases) {
    const char promotion = c.move[4];
    const int from = SquareOf(c.move), to = SquareOf(c.move + 2);

    Position p;
    ASSERT_TRUE(ReadFen(c.fen, p)) << c.fen;
    EXPECT_EQ(p.StaticExchange(WordOf(p, from, to, promotion)), c.score) << c.fen << " " << c.move;

    const std::string mirrored = MirrorFen(c.fen);
    Position q;
    ASSERT_TRUE(ReadFen(mirrored.c_str(), q)) << mirrored;
    EXPECT_EQ(q.StaticExchange(WordOf(q, Mirror(from), Mirror(to), promotion)), c.turned)
        << mirrored << " (turned) " << c.move;
  }
}

}  // namespace
