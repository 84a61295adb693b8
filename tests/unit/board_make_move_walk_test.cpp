// Walks every legal move a few plies deep from varied positions and, after
// each MakeMove, rebuilds every derived field and both keys from the board
// alone and compares them with the incrementally kept ones.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

namespace {

// The key history the tests' moves append to.
uint64_t history[KEY_HISTORY_SIZE];

// Indexed by the absolute piece code. The king counts 0, so material totals leave it out.
const int kValue[7] = {0, 100, 300, 300, 500, 900, 0};

Bitboard Bit(int s) { return Bitboard(1) << s; }

// Each check names the first condition that fails, so the walk stays cheap
// while everything agrees.
#define CHECK(condition)                 \
  do {                                   \
    if (!(condition)) return #condition; \
  } while (0)
// The mismatch is a string literal, so the pointer stays valid after the return. It shows the
// expression, such as a loop index by its name, but not the values.
#define CHECK_EQ(a, b) CHECK((a) == (b))

// Everything that follows from the board, side to move, rights and target.
const char* DerivedFieldMismatch(const Position& p) {
  // The first index is the colour, the second the absolute piece code; index 0 of the second stays
  // empty. A king that is not found leaves -1.
  Bitboard sets[2][7] = {};
  int material[2] = {0, 0}, count[2] = {0, 0}, king[2] = {-1, -1};
  int a1[15] = {}, h1[15] = {}, files[8] = {}, ranks[8] = {};
  uint64_t key = 0, pawn_key = 0;
  for (int s = 0; s < 64; ++s) {
    const int code = p.board[s];
    // The range is checked first because the code then indexes sets, kValue and piece_keys.
    CHECK(code >= -KING);
    CHECK(code <= KING);
    if (!code) continue;
    const int colour = code > 0 ? WHITE : BLACK, kind = code > 0 ? code : -code;
    sets[colour][kind] |= Bit(s);
    material[colour] += kValue[kind];
    if (kind != PAWN && kind != KING) ++count[colour];
    if (kind == KING) king[colour] = s;
    key ^= piece_keys[colour][kind][s];
    if (kind == PAWN) pawn_key ^= piece_keys[colour][kind][s];
    const int f = s % 8, r = s / 8;
    // Both diagonal indices run from 0 to 14. For g2, file 6 and rank 1, they are 7 and 12, with
    // bit 6 set in each.
    a1[f + r] |= 1 << f;
    h1[f - r + 7] |= 1 << f;
    files[f] |= 1 << r;
    ranks[r] |= 1 << f;
  }
  const Bitboard white =
      sets[WHITE][1] | sets[WHITE][2] | sets[WHITE][3] | sets[WHITE][4] | sets[WHITE][5] | sets[WHITE][6];
  const Bitboard black =
      sets[BLACK][1] | sets[BLACK][2] | sets[BLACK][3] | sets[BLACK][4] | sets[BLACK][5] | sets[BLACK][6];
  CHECK_EQ(p.white_pawns, sets[WHITE][PAWN]);
  CHECK_EQ(p.black_pawns, sets[BLACK][PAWN]);
  CHECK_EQ(p.white_bishops, sets[WHITE][BISHOP]);
  CHECK_EQ(p.black_bishops, sets[BLACK][BISHOP]);
  CHECK_EQ(p.white_knights, sets[WHITE][KNIGHT]);
  CHECK_EQ(p.black_knights, sets[BLACK][KNIGHT]);
  CHECK_EQ(p.white_rooks, sets[WHITE][ROOK]);
  CHECK_EQ(p.black_rooks, sets[BLACK][ROOK]);
  CHECK_EQ(p.white_queens, sets[WHITE][QUEEN]);
  CHECK_EQ(p.black_queens, sets[BLACK][QUEEN]);
  CHECK_EQ(p.white_bishops_queens, sets[WHITE][BISHOP] | sets[WHITE][QUEEN]);
  CHECK_EQ(p.black_bishops_queens, sets[BLACK][BISHOP] | sets[BLACK][QUEEN]);
  CHECK_EQ(p.white_rooks_queens, sets[WHITE][ROOK] | sets[WHITE][QUEEN]);
  CHECK_EQ(p.black_rooks_queens, sets[BLACK][ROOK] | sets[BLACK][QUEEN]);
  CHECK_EQ(p.white_pieces, white);
  CHECK_EQ(p.black_pieces, black);
  CHECK_EQ(p.occupied, white | black);
  CHECK_EQ(p.white_king, king[WHITE]);
  CHECK_EQ(p.black_king, king[BLACK]);
  CHECK_EQ(p.white_material, material[WHITE]);
  CHECK_EQ(p.black_material, material[BLACK]);
  CHECK_EQ(p.white_count_pieces, count[WHITE]);
  CHECK_EQ(p.black_count_pieces, count[BLACK]);
  for (int i = 0; i < 15; ++i) {
    CHECK_EQ(p.diag_a1_occ[i], a1[i]);
    CHECK_EQ(p.diag_h1_occ[i], h1[i]);
  }
  for (int i = 0; i < 8; ++i) {
    CHECK_EQ(p.diag_file_occ[i], files[i]);
    CHECK_EQ(p.diag_rank_occ[i], ranks[i]);
  }
  // No target is written as -1, and then the bitboard must be empty too, since the two fields have
  // to change together.
  if (p.enpassant_square == -1) {
    CHECK_EQ(p.enpassant_bitboard, 0u);
  } else {
    const int s = p.enpassant_square;
    CHECK_EQ(p.enpassant_bitboard, Bit(s));
    // The side to move is the one that may capture, so the pawn that just jumped belongs to the
    // other side. With white to move and target 44, the black pawn stands on 36.
    if (p.white_to_move) {
      CHECK_EQ(s / 8, 5);
      CHECK_EQ(p.board[s - 8], -PAWN);
    } else {
      CHECK_EQ(s / 8, 2);
      CHECK_EQ(p.board[s + 8], PAWN);
    }
    // The target enters the key whether or not a pawn can take on it.
    key ^= enpassant_keys[s];
  }
  // This holds in one direction: a right requires king and rook at home, but both may stand at
  // home after the right has been lost.
  CHECK(!p.WhiteOO || (p.board[4] == KING && p.board[7] == ROOK));
  CHECK(!p.WhiteOOO || (p.board[4] == KING && p.board[0] == ROOK));
  CHECK(!p.blackOO || (p.board[60] == -KING && p.board[63] == -ROOK));
  CHECK(!p.blackOOO || (p.board[60] == -KING && p.board[56] == -ROOK));
  if (p.WhiteOO) key ^= castling_keys[0];
  if (p.WhiteOOO) key ^= castling_keys[1];
  if (p.blackOO) key ^= castling_keys[2];
  if (p.blackOOO) key ^= castling_keys[3];
  // The side key is present when white is to move, so each move toggles it.
  if (p.white_to_move) key ^= side_key;
  CHECK_EQ(p.hash_key, key);
  CHECK_EQ(p.pawn_hash_key, pawn_key);
  return nullptr;
}

// What one move must have changed beyond the derived fields.
const char* MoveEffectMismatch(const Position& before, Move m, const Position& after) {
  const int from = MoveFrom(m), to = MoveTo(m), piece = MovePiece(m);
  const int sign = before.white_to_move ? 1 : -1;
  CHECK_EQ(after.white_to_move, 1 - before.white_to_move);
  CHECK_EQ(after.board[from], 0);
  // After a promotion the square holds the new piece. For castling the word names the king's
  // squares, and the rook is covered by the comparison of changed squares below.
  CHECK_EQ(after.board[to], sign * (MovePromotion(m) ? MovePromotion(m) : piece));

  // Comparing whole boards also catches the squares the word does not name: the en passant
  // victim's and the two of a castling rook. Bits are only removed, so a square left once stays
  // marked.
  Bitboard changed = 0;
  for (int s = 0; s < 64; ++s)
    if (after.board[s] != before.board[s]) changed |= Bit(s);
  CHECK_EQ(after.untouched_squares, before.untouched_squares & ~changed);

  // A right survives exactly while its king and rook stay at home.
  CHECK_EQ(after.WhiteOO, before.WhiteOO && after.board[4] == KING && after.board[7] == ROOK);
  CHECK_EQ(after.WhiteOOO, before.WhiteOOO && after.board[4] == KING && after.board[0] == ROOK);
  CHECK_EQ(after.blackOO, before.blackOO && after.board[60] == -KING && after.board[63] == -ROOK);
  CHECK_EQ(after.blackOOO, before.blackOOO && after.board[60] == -KING && after.board[56] == -ROOK);

  const bool double_step = piece == PAWN && (to - from == 16 || from - to == 16);
  // A double step from 12 to 28 leaves 20; every other move must clear an older target.
  CHECK_EQ(after.enpassant_square, double_step ? (from + to) / 2 : -1);

  const bool castling =
      m == WHITE_OO_MOVE || m == WHITE_OOO_MOVE || m == BLACK_OO_MOVE || m == BLACK_OOO_MOVE;
  // En passant captures and promotions are already covered as pawn moves.
  const bool irreversible = piece == PAWN || MoveCaptured(m) || castling;
  CHECK_EQ(after.repetition_start, irreversible ? before.repetition_end : before.repetition_start);
  CHECK_EQ(after.repetition_end, before.repetition_end + 1);
  CHECK_EQ(history[after.repetition_end - 1], after.hash_key);
  // MakeMove has to leave this field as it found it.
  CHECK_EQ(after.repeated, before.repeated);
  return nullptr;
}

std::string MoveName(Move m) {
  std::string s;
  s += char('a' + MoveFrom(m) % 8);
  s += char('1' + MoveFrom(m) / 8);
  s += char('a' + MoveTo(m) % 8);
  s += char('1' + MoveTo(m) / 8);
  // The promotion code less one picks the letter, so 2 gives b and 5 gives q. The leading space
  // fills the pawn's place.
  if (MovePromotion(m)) s += " bnrq"[MovePromotion(m) - 1];
  return s;
}

// Moves from the root to the current node, for the failure message.
Move line[8];

std::string LineText(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += " " + MoveName(line[i]);
  return text;
}

// Walks depth first and checks each child before going below it. The line buffer has 8 entries, so
// depth must not exceed 8; the tests use 3.
void Walk(const Position& p, int depth, int ply = 0) {
  Move list[256];
  Move* end = GenerateLegalMoves(p, list);
  for (const Move* m = list; m != end; ++m) {
    // Each move is played on a copy, so nothing has to be undone and p stays available as the
    // position before the move.
    Position child = p;
    // Siblings write the same history slot, so the slot must be checked before the next MakeMove.
    MakeMove(child, *m, history);
    // Recorded before the checks, because the failure message prints the line including this move.
    line[ply] = *m;
    const char* mismatch = DerivedFieldMismatch(child);
    if (!mismatch) mismatch = MoveEffectMismatch(p, *m, child);
    if (mismatch) {
      ADD_FAILURE() << "after" << LineText(ply + 1) << ": " << mismatch;
      return;
    }
    if (depth > 1) {
      Walk(child, depth - 1, ply + 1);
      // Unwinds all levels after the first mismatch, so one fault yields one message instead of
      // thousands.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

class MakeMoveWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(MakeMoveWalk, IncrementalFieldsEqualRecomputedOnes) {
  Position p;
  ASSERT_TRUE(ReadFen(GetParam(), p));
  // The root is checked before any move, so an error in the position set-up is not mistaken for
  // one in MakeMove.
  const char* mismatch = DerivedFieldMismatch(p);
  EXPECT_EQ(mismatch, nullptr) << (mismatch ? mismatch : "");
  Walk(p, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MakeMoveWalk,
    ::testing::Values("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
                      // Black to move with an en-passant target and promotions both ways.
                      "r3k2r/1P4p1/8/8/5pP1/8/1p5P/R3K2R b KQkq g3 0 1"));

TEST(MakeMoveWalkFromNewGame, SetUpPassesTheSameChecks) {
  const Position start = InitialPosition();
  const char* mismatch = DerivedFieldMismatch(start);
  EXPECT_EQ(mismatch, nullptr) << (mismatch ? mismatch : "");
  // In a new game every piece still stands on its first square, so the untouched squares are
  // exactly the occupied ones.
  EXPECT_EQ(start.untouched_squares, start.occupied);
  // From this position the walk checks 20 + 400 + 8902 = 9322 moves.
  Walk(start, 3);
}

}  // namespace
