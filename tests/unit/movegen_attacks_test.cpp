// Attack queries, check, the king-safety rule, PieceAttacks, and the validity
// test for stored move words, which must accept exactly the generators' words.
#include <gtest/gtest.h>

#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"

namespace {

// Tests the queries that move handling rests on: which squares a side attacks, whether a king
// stands in check before or after a move, and whether an arbitrary move word fits a position.
// Squares are given by name and turned into numbers, e4 being 3 * 8 + 4 = 28, and the expected
// answers are written by hand except in the last test. That one takes the generators' output as
// the truth and tries all 2^21 words against it, so the generators and the validity test have to
// change together.
int Sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a refused FEN
// the failure is recorded and p is still returned, so later checks in the same test may fail too.
Position FromFen(const char* fen) {
  Position p;
  EXPECT_TRUE(ReadFen(fen, p)) << fen;
  return p;
}

TEST(IsAttacked, InitialPosition) {
  const Position p = InitialPosition();
  // The third argument names the attacking side, not the side to move. The pawns on d2 and f2
  // strike e3, while e4 is out of reach of every white piece.
  EXPECT_EQ(IsAttacked(p, Sq("e3"), WHITE), 1);
  EXPECT_EQ(IsAttacked(p, Sq("e4"), WHITE), 0);
  EXPECT_EQ(IsAttacked(p, Sq("f6"), BLACK), 1);
  EXPECT_EQ(IsAttacked(p, Sq("e5"), BLACK), 0);
  EXPECT_EQ(IsAttacked(p, Sq("d1"), WHITE), 1);  // an occupied square, defended by the king
  EXPECT_EQ(InCheck(p), 0);
}

TEST(IsAttacked, EachKindOfAttacker) {
  struct Case {
    const char* fen;
    const char* square;
    // by_white holds WHITE or BLACK and is independent of the turn in the FEN: the first row asks
    // about Black's pawn with White to move.
    int by_white, attacked;
  } cases[] = {
      {"4k3/8/8/8/3p4/8/8/4K3 w - - 0 1", "e3", BLACK, 1},  // pawn, downwards
      {"4k3/8/8/8/3p4/8/8/4K3 w - - 0 1", "e5", BLACK, 0},  // not backwards
      {"4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", "c5", WHITE, 1},
      {"4k3/8/8/8/3P4/8/8/4K3 w - - 0 1", "d5", WHITE, 0},  // not straight ahead
      {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "b3", WHITE, 1},   // knight
      {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "b2", WHITE, 0},
      {"4k3/8/8/8/8/8/8/b3K3 b - - 0 1", "h8", BLACK, 1},  // bishop along the long diagonal
      {"4k3/8/8/8/8/8/8/b3K3 b - - 0 1", "g7", BLACK, 1},
      {"4k3/8/8/8/8/2P5/8/b3K3 b - - 0 1", "d4", BLACK, 0},  // bishop blocked by c3
      {"4k3/8/8/8/8/2P5/8/b3K3 b - - 0 1", "c3", BLACK, 1},  // the blocker itself
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "a8", BLACK, 1},    // rook along the file
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "f1", BLACK, 0},    // rank blocked by the king
      {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", "h8", BLACK, 1},    // queen as bishop
      {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", "a7", BLACK, 1},    // queen as rook
      {"4k3/8/8/8/8/8/8/q3K3 w - - 0 1", "b3", BLACK, 0},
      {"8/8/8/8/8/8/8/k1K5 w - - 0 1", "b1", WHITE, 1},  // king
      {"8/8/8/8/8/8/8/k1K5 w - - 0 1", "b1", BLACK, 1},
      {"8/8/8/8/8/8/8/k1K5 w - - 0 1", "e1", WHITE, 0},
  };
  for (const Case& c : cases) {
    const Position p = FromFen(c.fen);
    EXPECT_EQ(IsAttacked(p, Sq(c.square), c.by_white), c.attacked) << c.fen << " " << c.square;
  }
}

TEST(InCheck, RookOnTheFileAndABlocker) {
  EXPECT_EQ(InCheck(FromFen("4r2k/8/8/8/8/8/8/4K3 w - - 0 1")), 1);
  EXPECT_EQ(InCheck(FromFen("4r2k/8/8/8/4P3/8/8/4K3 w - - 0 1")), 0);
  // Black is to move in this and the next position, so the king tested is the one on e8: InCheck
  // follows the side to move.
  EXPECT_EQ(InCheck(FromFen("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1")), 1);
  EXPECT_EQ(InCheck(FromFen("4k3/8/5N2/8/8/8/8/6K1 b - - 0 1")), 1);
}

TEST(MoverInCheck, TestsTheKingOfTheSideThatMoved) {
  // The e-pawn is pinned against the king by the rook; stepping aside is illegal.
  Position p = FromFen("4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1");
  // Each try is made on a copy, so that the second move starts from the same position as the
  // first.
  Position c = p;
  MakeMoveUnrecorded(c, MoveWord(Sq("e2"), Sq("c3"), KNIGHT, 0, 0));
  // With the knight gone from e2 the rook on e8 sees down the whole file to e1. Making the move
  // has passed the turn to Black, so InCheck would now look at the other king.
  EXPECT_EQ(MoverInCheck(c), 1);
  c = p;
  MakeMoveUnrecorded(c, MoveWord(Sq("e1"), Sq("d1"), KING, 0, 0));
  EXPECT_EQ(MoverInCheck(c), 0);
  // Giving check is not the mover's problem.
  Position q = FromFen("7k/8/8/8/8/8/8/R3K3 w - - 0 1");
  MakeMoveUnrecorded(q, MoveWord(Sq("a1"), Sq("a8"), ROOK, 0, 0));
  // The rook on a8 checks h8 along the empty eighth rank. The two queries must therefore disagree
  // here: White, who moved, is not in check, but Black, now to move, is.
  EXPECT_EQ(MoverInCheck(q), 0);
  EXPECT_EQ(InCheck(q), 1);
}

TEST(PieceAttacks, ByTheOccupantOfTheSquare) {
  const Position p = FromFen("4k3/8/8/3p4/8/2N5/1P6/R1B1K3 w - - 0 1");
  EXPECT_EQ(PieceAttacks(p, Sq("b2")), white_pawn_attacks[Sq("b2")]);
  // A pawn's attacks depend on its colour, so the black pawn on d5 must be looked up in the black
  // table, unlike the white one on b2.
  EXPECT_EQ(PieceAttacks(p, Sq("d5")), black_pawn_attacks[Sq("d5")]);
  EXPECT_EQ(PieceAttacks(p, Sq("c3")), knight_attacks[Sq("c3")]);
  // Sliders are compared with the attack functions on the same position, since their reach depends
  // on the blockers; the pawn, knight and king answers come straight from tables.
  EXPECT_EQ(PieceAttacks(p, Sq("c1")), BishopAttacks(p, Sq("c1")));
  EXPECT_EQ(PieceAttacks(p, Sq("a1")), RookAttacks(p, Sq("a1")));
  EXPECT_EQ(PieceAttacks(p, Sq("e1")), king_attacks[Sq("e1")]);
  // An empty square attacks nothing and must give an empty set.
  EXPECT_EQ(PieceAttacks(p, Sq("h4")), 0u);
}

TEST(IsValidMove, StoredMovesOfTheExamples) {
  Position p = InitialPosition();
  EXPECT_EQ(IsValidMove(p, 5900), 1);
  Position after_e3 = p;
  MakeMoveUnrecorded(after_e3, MoveWord(Sq("e2"), Sq("e3"), PAWN, 0, 0));
  // Black's reply hands the turn back to White, so the word refused below is not refused merely
  // because the other side is to move.
  MakeMoveUnrecorded(after_e3, MoveWord(Sq("a7"), Sq("a6"), PAWN, 0, 0));
  EXPECT_EQ(IsValidMove(after_e3, 5900), 0);

  const Move bishop_g5 = MoveWord(Sq("c1"), Sq("g5"), BISHOP, 0, 0);
  // The way from c1 to g5 leads over d2, e3 and f4; the pawn on d2 blocks it, and the next
  // position differs only in lacking that pawn.
  EXPECT_EQ(IsValidMove(FromFen("4k3/8/8/8/8/8/3P4/2B1K3 w - - 0 1"), bishop_g5), 0);
  EXPECT_EQ(IsValidMove(FromFen("4k3/8/8/8/8/8/8/2B1K3 w - - 0 1"), bishop_g5), 1);
  const Move knight_f3 = MoveWord(Sq("g1"), Sq("f3"), KNIGHT, 0, 0);
  // The knight's target holds a pawn of its own side.
  EXPECT_EQ(IsValidMove(FromFen("4k3/8/8/8/8/5P2/8/4K1N1 w - - 0 1"), knight_f3), 0);
  EXPECT_EQ(IsValidMove(FromFen("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1"), knight_f3), 1);

  struct Castle {
    const char* fen;
    int valid;
  } castles[] = {
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 1},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", 0},    // right lost
      {"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", 0},   // g1 occupied
      {"4k3/8/8/8/8/8/8/4KN1R w K - 0 1", 0},   // f1 occupied
      {"4k3/8/8/8/8/8/8/4K2R b K - 0 1", 0},    // not White's turn
      {"4k3/8/8/8/2b5/8/8/4K2R w K - 0 1", 0},  // f1 attacked
      {"4k3/8/8/8/8/8/7b/4K2R w K - 0 1", 0},   // g1 attacked
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 1},
      {"4k3/8/8/8/8/8/8/4K2r w K - 0 1", 0},  // no such right without the rook (refused)
  };
  for (const Castle& c : castles) {
    Position q;
    // ReadFen is called directly because FromFen would record a failure for a refused FEN, which
    // is an accepted outcome in this table.
    if (!ReadFen(c.fen, q)) continue;  // an impossible right cannot even be set up
    EXPECT_EQ(IsValidMove(q, WHITE_OO_MOVE), c.valid) << c.fen;
  }
  EXPECT_EQ(IsValidMove(FromFen("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), WHITE_OOO_MOVE), 1);
  EXPECT_EQ(IsValidMove(FromFen("4k3/8/8/8/8/8/8/R3K3 b Q - 0 1"), WHITE_OOO_MOVE), 0);
  EXPECT_EQ(IsValidMove(FromFen("r3k3/8/8/8/8/8/8/4K3 b q - 0 1"), BLACK_OOO_MOVE), 1);
  // The rook on b1 attacks b8, which only the castling rook crosses. The king goes from e8 over d8
  // to c8, and those are the squares that must not be attacked.
  EXPECT_EQ(IsValidMove(FromFen("r3k3/8/8/8/8/8/8/1R2K3 b q - 0 1"), BLACK_OOO_MOVE),
            1);  // b8 may be attacked
  EXPECT_EQ(IsValidMove(FromFen("r3k3/8/8/8/8/8/8/2R1K3 b q - 0 1"), BLACK_OOO_MOVE), 0);  // c8 may not
  EXPECT_EQ(IsValidMove(FromFen("4k2r/8/8/8/8/8/8/4R1K1 b k - 0 1"), BLACK_OO_MOVE), 0);   // in check
}

TEST(IsValidMove, EnPassantWordNeedsTheTargetAndAPawnCapture) {
  const Position p = FromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  // The victim field says PAWN although d6 itself is empty: the captured pawn stands on d5.
  // Without that field, or without the target in the position, the same step is refused.
  EXPECT_EQ(IsValidMove(p, MoveWord(Sq("e5"), Sq("d6"), PAWN, PAWN, 0)), 1);
  EXPECT_EQ(IsValidMove(p, MoveWord(Sq("e5"), Sq("d6"), PAWN, 0, 0)), 0);
  const Position no_target = FromFen("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(IsValidMove(no_target, MoveWord(Sq("e5"), Sq("d6"), PAWN, PAWN, 0)), 0);
  // A target square in a direction no pawn strikes.
  const Position far = FromFen("4k3/8/8/2p5/8/8/6P1/4K3 b - - 0 1");
  // No en-passant target is set in this position; the word is Black's plain single step onto an
  // empty square, with no victim.
  EXPECT_EQ(IsValidMove(far, MoveWord(Sq("c5"), Sq("c4"), PAWN, 0, 0)), 1);
}

TEST(IsValidMove, RefusesHostileWords) {
  const Position start = InitialPosition();
  // Offers castling rights, an en-passant target and a white pawn one step from promotion, so that
  // many of the words below are near misses of moves that exist here.
  const Position open = FromFen("r3k2r/1P6/8/3pP3/8/8/6p1/R3K2R w KQkq d6 0 1");
  // The rows point at the two positions above instead of copying them, so both must outlive the
  // table.
  struct Case {
    const Position* p;
    Move word;
    const char* what;
  } cases[] = {
      {&start, MoveWord(Sq("b1"), Sq("b3"), KNIGHT, 0, 0), "knight moving like a rook"},
      {&start, MoveWord(Sq("g1"), Sq("a3"), KNIGHT, 0, 0), "knight jumping across the board"},
      {&open, MoveWord(Sq("e1"), Sq("e3"), KING, 0, 0), "king stepping two squares forward"},
      {&open, MoveWord(Sq("e1"), Sq("b1"), KING, 0, 0), "king stepping three squares"},
      {&open, MoveWord(Sq("e5"), Sq("d4"), PAWN, 0, 0), "pawn moving backwards"},
      {&open, MoveWord(Sq("e5"), Sq("d5"), PAWN, PAWN, 0), "pawn capturing sideways"},
      {&open, MoveWord(Sq("e5"), Sq("c6"), PAWN, 0, 0), "pawn leaping"},
      {&open, MoveWord(Sq("e5"), Sq("e7"), PAWN, 0, 0), "double step off its rank"},
      {&open, MoveWord(Sq("b7"), Sq("b8"), PAWN, 0, 0), "last rank without promotion"},
      {&open, MoveWord(Sq("b7"), Sq("b8"), PAWN, 0, PAWN), "promotion to a pawn"},
      {&open, MoveWord(Sq("b7"), Sq("b8"), PAWN, 0, KING), "promotion to a king"},
      {&open, MoveWord(Sq("b7"), Sq("b8"), PAWN, 0, 7), "promotion code 7"},
      {&open, MoveWord(Sq("b7"), Sq("a8"), PAWN, ROOK, 0), "capture onto the last rank without promotion"},
      {&open, MoveWord(Sq("e5"), Sq("e6"), PAWN, 0, QUEEN), "promotion short of the last rank"},
      {&open, MoveWord(Sq("a1"), Sq("a5"), ROOK, 0, QUEEN), "promotion on a rook move"},
      {&open, MoveWord(Sq("a1"), Sq("a8"), ROOK, 6, 0), "king as the victim"},
      {&open, MoveWord(Sq("a1"), Sq("a8"), ROOK, 7, 0), "victim code 7"},
      {&open, MoveWord(Sq("a1"), Sq("a8"), ROOK, QUEEN, 0), "wrong victim code"},
      {&open, MoveWord(Sq("a1"), Sq("a2"), ROOK, PAWN, 0), "victim on an empty square"},
      {&open, MoveWord(Sq("e5"), Sq("d6"), PAWN, KNIGHT, 0), "en passant with the wrong victim"},
      {&open, MoveWord(Sq("a1"), Sq("d6"), ROOK, PAWN, 0), "rook taking en passant"},
      {&open, MoveWord(Sq("a3"), Sq("a4"), 0, 0, 0), "no piece"},
      {&open, MoveWord(Sq("a1"), Sq("a2"), 7, 0, 0), "piece code 7"},
      {&open, MoveWord(Sq("g2"), Sq("g1"), PAWN, 0, QUEEN), "the other side's pawn"},
      {&open, WHITE_OO_MOVE | Move(1) << 21, "castling with bits above the word"},
      {&open, MoveWord(Sq("a1"), Sq("a5"), ROOK, 0, 0) | Move(1) << 31, "top bit set"},
      {&open, BLACK_OO_MOVE, "the other side's castling"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidMove(*c.p, c.word), 0) << c.what;
}

// For every possible 21-bit word: valid exactly when the generators write it.
TEST(IsValidMove, AcceptsExactlyTheGeneratedWords) {
  // The set covers both sides to move, castling rights whole and partial, en-passant targets and
  // pawns about to promote, so that each special kind of word gets generated somewhere.
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
  };
  // One flag for each of the 2,097,152 words, indexed by the word itself. A generated word with a
  // bit at 21 or above would index past the end; such words are tried separately in the table of
  // hostile words.
  std::vector<bool> generated(1u << 21);
  for (const char* fen : fens) {
    const Position p = FromFen(fen);
    Move list[1000];
    // The captures are written first and the returned end is where the quiets continue, so list to
    // end holds both. These moves are pseudo-legal: a valid word may still leave the mover's king
    // in check.
    Move* end = GenerateQuiets(p, GenerateCaptures(p, list));
    // The flags are reused for all positions, so those of the previous one must be cleared first.
    std::fill(generated.begin(), generated.end(), false);
    for (const Move* m = list; m != end; ++m) generated[*m] = true;
    int mismatches = 0;
    // Stops after five mismatches in a position, since one broken rule could otherwise report
    // thousands of words.
    for (Move w = 0; w < (1u << 21) && mismatches < 5; ++w) {
      // Catches errors both ways, a generated word refused and an ungenerated one accepted. The
      // comparison with 0 or 1 also means that IsValidMove must return exactly 1 for yes, not just
      // any nonzero value.
      if (IsValidMove(p, w) != int(generated[w])) {
        ++mismatches;
        ADD_FAILURE() << fen << ": word " << w << " from " << MoveFrom(w) << " to " << MoveTo(w) << " piece "
                      << MovePiece(w) << " captured " << MoveCaptured(w) << " promotion " << MovePromotion(w)
                      << " generated " << generated[w];
      }
    }
  }
}

}  // namespace
