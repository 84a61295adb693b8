// Static exchange evaluation: exchanges counted by hand, each checked as
// given and with the board turned (colours swapped, ranks mirrored); and
// every move of small trees against a plain square-by-square exchange that
// writes the whole list of gains and backs it up from the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/position_copy.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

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

class StaticExchangeTest : public ::testing::Test {};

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

// The plain exchange, read off the board square by square.
int Sign(int x) { return (x > 0) - (x < 0); }

// True when nothing stands strictly between the two squares of a line.
bool ClearBetween(const Position& p, int a, int b) {
  const int df = Sign(b % 8 - a % 8), dr = Sign(b / 8 - a / 8);
  for (int f = a % 8 + df, r = a / 8 + dr; f + 8 * r != b; f += df, r += dr)
    if (p.board[f + 8 * r]) return false;
  return true;
}

// Does the piece on q, one of those in `present`, attack t along a free line or by a step?
bool Attacks(const Position& p, const bool* present, int q, int t) {
  if (!present[q] || q == t) return false;
  const int code = p.board[q], piece = std::abs(code);
  const int df = t % 8 - q % 8, dr = t / 8 - q / 8;
  const bool straight = df == 0 || dr == 0, diagonal = std::abs(df) == std::abs(dr);
  switch (piece) {
    case PAWN:
      return std::abs(df) == 1 && dr == (code > 0 ? 1 : -1);
    case KNIGHT:
      return std::abs(df * dr) == 2;
    case KING:
      return std::max(std::abs(df), std::abs(dr)) == 1;
    case BISHOP:
      return diagonal && ClearBetween(p, q, t);
    case ROOK:
      return straight && ClearBetween(p, q, t);
    case QUEEN:
      return (diagonal || straight) && ClearBetween(p, q, t);
    default:
      return false;
  }
}

// The slider of the line's kind first beyond q, seen from t, joins in.
void AddHidden(const Position& p, bool* present, int q, int t) {
  const int df = q % 8 - t % 8, dr = q / 8 - t / 8;
  const bool straight = df == 0 || dr == 0;
  if (!straight && std::abs(df) != std::abs(dr)) return;
  for (int f = q % 8 + Sign(df), r = q / 8 + Sign(dr); f >= 0 && f < 8 && r >= 0 && r < 8;
       f += Sign(df), r += Sign(dr)) {
    const int piece = std::abs(p.board[f + 8 * r]);
    if (!piece) continue;
    if (piece == QUEEN || piece == (straight ? ROOK : BISHOP)) present[f + 8 * r] = true;
    return;
  }
}

int PlainExchange(const Position& p, Move m) {
  const int t = MoveTo(m), s = MoveFrom(m);
  int gain[40];
  gain[0] = piece_value[MoveCaptured(m)];
  int on = piece_value[MovePiece(m)];
  if (MovePromotion(m)) {
    gain[0] += piece_value[MovePromotion(m)] - piece_value[MovePiece(m)];
    on = piece_value[MovePromotion(m)];
  }
  bool present[64];
  for (int q = 0; q < 64; ++q) present[q] = p.board[q] != 0;
  bool attacker[64];
  for (int q = 0; q < 64; ++q) attacker[q] = Attacks(p, present, q, t);
  attacker[s] = false;
  AddHidden(p, attacker, s, t);
  int n = 1;
  for (int white = !p.white_to_move;; white = !white) {
    static const int order[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
    int chosen = -1;
    for (int piece : order) {
      for (int q = 63; q >= 0 && chosen < 0; --q)
        if (attacker[q] && p.board[q] == (white ? piece : -piece)) chosen = q;
      if (chosen >= 0) break;
    }
    if (chosen < 0) break;
    gain[n] = on - gain[n - 1];
    ++n;
    on = piece_value[std::abs(p.board[chosen])];
    attacker[chosen] = false;
    AddHidden(p, attacker, chosen, t);
  }
  for (int i = n - 1; i > 0; --i) gain[i - 1] = -std::max(-gain[i - 1], gain[i]);
  return gain[0];
}

// Compares every pseudo-legal move of the tree below p; returns how many.
long CompareBelow(const Position& p, int depth) {
  Move list[1000];
  Move* end = GenerateCaptures(p, list);
  end = GenerateQuiets(p, end);
  long compared = 0;
  for (const Move* m = list; m != end; ++m) {
    EXPECT_EQ(p.StaticExchange(*m), PlainExchange(p, *m)) << "move word " << *m;
    ++compared;
    if (depth <= 1) continue;
    Position child;
    CopyPosition(child, p);
    MakeMoveUnrecorded(child, *m);
    if (!MoverInCheck(child)) compared += CompareBelow(child, depth - 1);
  }
  return compared;
}

TEST_F(StaticExchangeTest, AgreesWithTheBackedUpListOnEveryMove) {
  const char* const fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      // Long sequences on d5 and e4: batteries of both colours on files and diagonals.
      "1b1r1rk1/1q3ppp/2n2n2/3p4/2PNP3/1B3N2/1Q3PPP/3RR1K1 w - - 0 1",
      "3q2k1/1b1r1ppp/3r4/3p4/3R4/3R4/1B1Q1PPP/6K1 b - - 0 1",
      // En passant next to the kings, and promotions onto guarded squares.
      "8/8/8/2k5/3Pp3/8/8/4K2Q b - d3 0 1",
      "1r2k3/2P1P3/8/8/8/8/2p1p3/1R2K3 w - - 0 1",
  };
  for (const char* fen : fens) {
    Position p;
    ASSERT_TRUE(ReadFen(fen, p)) << fen;
    SCOPED_TRACE(fen);
    EXPECT_GT(CompareBelow(p, 2), 100);
  }
}

}  // namespace
