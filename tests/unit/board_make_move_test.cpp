// MakeMove on the cases that matter: double steps and their targets, en
// passant, promotion with capture, castling and the loss of rights, and the
// key history slot each move fills.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "movegen/generate.h"

namespace {

// The key history the tests' moves append to.
uint64_t history[KEY_HISTORY_SIZE];

// Ranks step by 8 and files by 1, so a1 is 0, "e2" is 1 * 8 + 4 = 12 and h8 is 63. Two characters
// are read and not checked, so the argument must begin with a valid square.
int Square(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }
Bitboard Bit(const char* s) { return Bitboard(1) << Square(s); }

// Plays the legal move written in coordinates ("e2e4", "b7a8q").
Move Play(Position& p, const char* text) {
  // Square ignores what follows its two characters, so "b7a8q" gives from 49 and to 56.
  const int from = Square(text), to = Square(text + 2);
  // In a four-character move text[4] is the terminating null, which yields 0. The code must equal
  // the move's own promotion, so a promotion without its letter matches nothing.
  const int promotion = text[4] == 'q'   ? QUEEN
                        : text[4] == 'r' ? ROOK
                        : text[4] == 'b' ? BISHOP
                        : text[4] == 'n' ? KNIGHT
                                         : 0;
  // No chess position has more than 218 legal moves, so 256 slots suffice.
  Move list[256];
  Move* end = GenerateLegalMoves(p, list);
  for (const Move* m = list; m != end; ++m)
    if (MoveFrom(*m) == from && MoveTo(*m) == to && MovePromotion(*m) == promotion) {
      // The position changes in place and its new key goes to the slot given by p.repetition_end.
      // Tests that start from a fresh position therefore overwrite each other's entries in the
      // shared array.
      MakeMove(p, *m, history);
      return *m;
    }
  // This failure is not fatal: the test runs on with p unchanged and a zero move, so later
  // expectations may fail as a consequence.
  ADD_FAILURE() << "not legal: " << text;
  return 0;
}

Position FromFen(const char* fen) {
  Position p;
  // The ASSERT macros need a function returning void, so a bad FEN is reported here and the
  // position is still returned.
  EXPECT_TRUE(ReadFen(fen, p)) << fen;
  return p;
}

TEST(MakeMove, DoubleStepSetsTheTargetAndItsKey) {
  Position p = InitialPosition();
  EXPECT_EQ(Play(p, "e2e4"), 5900u);
  // The target is the square jumped over, halfway between the two ends: (12 + 28) / 2 = 20, which
  // is e3.
  EXPECT_EQ(p.enpassant_square, 20);
  EXPECT_EQ(p.enpassant_bitboard, Bitboard(1) << 20);
  // Only e2 loses its bit. e4 was empty at the start and so had none to lose.
  EXPECT_EQ(p.untouched_squares, InitialPosition().untouched_squares & ~Bit("e2"));
  // A new game already holds one key, in slot 0. The pawn move begins a new stretch at slot 1, its
  // own key, and the exclusive end moves from 1 to 2.
  EXPECT_EQ(p.repetition_start, 1);
  EXPECT_EQ(p.repetition_end, 2);
  EXPECT_EQ(p.white_to_move, 0);
  EXPECT_EQ(p.hash_key, ComputeHashKey(p));
  Position without_target = p;
  // The key must depend on the square alone: the bitboard stays set in this copy, and the two keys
  // may still differ by just the one target key.
  without_target.enpassant_square = -1;
  EXPECT_EQ(p.hash_key ^ enpassant_keys[20], ComputeHashKey(without_target));

  Play(p, "e7e5");
  EXPECT_EQ(p.enpassant_square, 44);
  EXPECT_EQ(p.enpassant_bitboard, Bitboard(1) << 44);
  EXPECT_EQ(p.hash_key, ComputeHashKey(p));
  EXPECT_EQ(p.pawn_hash_key, ComputePawnKey(p));
  EXPECT_EQ(p.white_to_move, 1);
}

TEST(MakeMove, EnPassantRemovesTheVictimBehindTheToSquare) {
  Position p = InitialPosition();
  // a7a6 merely passes the turn. d7d5 has to come last, because the target lasts for a single
  // reply.
  for (const char* m : {"e2e4", "a7a6", "e4e5", "d7d5"}) Play(p, m);
  // Both keys are taken while the d6 target is still set, so the expected hash key further down
  // has to remove it.
  const uint64_t key_before = p.hash_key, pawn_key_before = p.pawn_hash_key;
  const Move m = Play(p, "e5d6");
  EXPECT_EQ(MoveCaptured(m), PAWN);
  EXPECT_EQ(p.board[Square("d5")], 0);
  EXPECT_EQ(p.board[Square("d6")], PAWN);
  EXPECT_FALSE(p.black_pawns & Bit("d5"));
  EXPECT_FALSE(p.black_pieces & Bit("d5"));
  EXPECT_FALSE(p.occupied & Bit("d5"));
  // d5 has file 3 and rank 4. Rank and diagonal occupancies store file bits, file occupancies
  // store rank bits. The diagonals are numbered file + rank = 7 and file - rank + 7 = 6.
  EXPECT_FALSE(p.diag_rank_occ[4] & (1 << 3));
  EXPECT_FALSE(p.diag_file_occ[3] & (1 << 4));
  EXPECT_FALSE(p.diag_a1_occ[3 + 4] & (1 << 3));
  EXPECT_FALSE(p.diag_h1_occ[3 - 4 + 7] & (1 << 3));
  // The full set is 8 * 100 + 4 * 300 + 2 * 500 + 900 = 3900, less the pawn's 100. The piece count
  // stays at 7 because it leaves out pawns and the king.
  EXPECT_EQ(p.black_material, 3800);
  EXPECT_EQ(p.black_count_pieces, 7);
  const uint64_t victim = piece_keys[BLACK][PAWN][Square("d5")];
  const uint64_t mover = piece_keys[WHITE][PAWN][Square("e5")] ^ piece_keys[WHITE][PAWN][Square("d6")];
  EXPECT_EQ(p.pawn_hash_key, pawn_key_before ^ victim ^ mover);
  // Beyond the pawn changes, the hash key drops the old target and flips the side to move. The
  // pawn key has neither part.
  EXPECT_EQ(p.hash_key, key_before ^ victim ^ mover ^ enpassant_keys[Square("d6")] ^ side_key);
  EXPECT_EQ(p.hash_key, ComputeHashKey(p));
}

TEST(MakeMove, CapturePromotionOnACorner) {
  Position p = FromFen("r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1");
  ASSERT_EQ(p.blackOOO, 1);
  const Move m = Play(p, "b7a8q");
  // The piece field stays PAWN although a queen lands, so code reading the word must look at the
  // promotion field for what now stands on the square.
  EXPECT_EQ(m, MoveWord(Square("b7"), Square("a8"), PAWN, ROOK, QUEEN));
  EXPECT_EQ(p.board[Square("a8")], QUEEN);
  EXPECT_EQ(p.white_material, 100 - 100 + 900);
  EXPECT_EQ(p.black_material, 0);
  EXPECT_EQ(p.white_count_pieces, 1);
  EXPECT_EQ(p.black_count_pieces, 0);
  // The captured rook has to leave the combined rook and queen set as well as its own, or sliding
  // attacks would still come from a8.
  EXPECT_EQ(p.black_rooks | p.black_rooks_queens | p.white_pawns, 0u);
  EXPECT_EQ(p.white_queens, Bit("a8"));
  EXPECT_EQ(p.white_bishops_queens & p.white_rooks_queens, Bit("a8"));
  // The right goes although neither black's king nor rook moved: a capture on the corner must
  // clear it too.
  EXPECT_EQ(p.blackOOO, 0);
  EXPECT_EQ(p.hash_key, ComputeHashKey(p));
  // No pawn is left, and the XOR over no pawns is 0.
  EXPECT_EQ(p.pawn_hash_key, 0u);
}

TEST(MakeMove, UnderPromotionsPutTheChosenPiece) {
  struct Case {
    const char* move;
    int code;
  } cases[] = {{"b7b8r", ROOK}, {"b7b8n", KNIGHT}, {"b7b8b", BISHOP}};
  for (const Case& c : cases) {
    Position p = FromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    Play(p, c.move);
    EXPECT_EQ(p.board[Square("b8")], c.code) << c.move;
    EXPECT_EQ(p.white_count_pieces, 1) << c.move;
    // Knight and bishop are both worth 300, so the board code above is what tells those two cases
    // apart.
    EXPECT_EQ(p.white_material, c.code == ROOK ? 500 : 300) << c.move;
    EXPECT_EQ(p.hash_key, ComputeHashKey(p)) << c.move;
  }
}

TEST(MakeMove, CastlingMovesTheRookAndStartsAStretch) {
  struct Case {
    const char* fen;
    Move word;
    const char *king_to, *rook_from, *rook_to;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE_OO_MOVE, "g1", "h1", "f1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", WHITE_OOO_MOVE, "c1", "a1", "d1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", BLACK_OO_MOVE, "g8", "h8", "f8"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", BLACK_OOO_MOVE, "c8", "a8", "d8"},
  };
  for (const Case& c : cases) {
    Position p = FromFen(c.fen);
    // With every bit set, the clearing of both rook squares becomes visible. The square the rook
    // lands on was empty and might otherwise have had no bit to clear.
    p.untouched_squares = ~Bitboard(0);
    // The side has to be read before MakeMove flips it. Black pieces carry negative codes on the
    // board.
    const int sign = p.white_to_move ? 1 : -1;
    MakeMove(p, c.word, history);
    EXPECT_EQ(p.board[Square(c.king_to)], sign * KING) << c.word;
    EXPECT_EQ(p.board[Square(c.rook_to)], sign * ROOK) << c.word;
    EXPECT_EQ(p.board[Square(c.rook_from)], 0) << c.word;
    const Bitboard rooks = sign > 0 ? p.white_rooks : p.black_rooks;
    EXPECT_TRUE(rooks & Bit(c.rook_to)) << c.word;
    EXPECT_FALSE(rooks & Bit(c.rook_from)) << c.word;
    EXPECT_FALSE(p.untouched_squares & (Bit(c.rook_from) | Bit(c.rook_to))) << c.word;
    EXPECT_EQ(sign > 0 ? p.WhiteOO + p.WhiteOOO : p.blackOO + p.blackOOO, 0) << c.word;
    // The side that did not castle keeps both of its rights.
    EXPECT_EQ(sign > 0 ? p.blackOO + p.blackOOO : p.WhiteOO + p.WhiteOOO, 2) << c.word;
    EXPECT_EQ(p.repetition_start, 1) << c.word;
    EXPECT_EQ(p.hash_key, ComputeHashKey(p)) << c.word;
  }
}

TEST(MakeMove, RightsAreRevokedOnceAndOnlyWhileHeld) {
  Position p = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  // The two king moves drop all four rights. The last three moves then touch corners whose rights
  // are gone: XORing a castling key a second time there would put it back into the hash key.
  for (const char* m : {"e1f1", "e8d8", "h1g1", "a8b8", "a1a8"}) {
    Play(p, m);
    EXPECT_EQ(p.hash_key, ComputeHashKey(p)) << m;
  }
  EXPECT_EQ(p.WhiteOO + p.WhiteOOO + p.blackOO + p.blackOOO, 0);
  // A king or rook move that only loses a right keeps the stretch going.
  Position q = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  Play(q, "h1h2");
  EXPECT_EQ(q.WhiteOO, 0);
  EXPECT_EQ(q.WhiteOOO, 1);
  EXPECT_EQ(q.repetition_start, 0);
  Play(q, "a8a7");
  EXPECT_EQ(q.blackOOO, 0);
  EXPECT_EQ(q.blackOO, 1);
  EXPECT_EQ(q.repetition_start, 0);
  EXPECT_EQ(q.hash_key, ComputeHashKey(q));
}

TEST(MakeMove, RookTakenOnItsCornerLosesTheRight) {
  Position p = FromFen("r3k2r/8/8/8/8/8/6b1/R3K2R b KQkq - 0 1");
  Play(p, "g2h1");
  EXPECT_EQ(p.WhiteOO, 0);
  EXPECT_EQ(p.WhiteOOO, 1);
  EXPECT_EQ(p.white_count_pieces, 1);
  EXPECT_EQ(p.hash_key, ComputeHashKey(p));
}

TEST(MakeMove, HistorySlotAndStretchStart) {
  Position p = InitialPosition();
  struct Step {
    const char* move;
    bool irreversible;
  } steps[] = {{"g1f3", false}, {"d7d5", true}, {"f3e5", false}, {"b8c6", false}, {"e5c6", true}};
  for (const Step& s : steps) {
    const int end_before = p.repetition_end, start_before = p.repetition_start;
    Play(p, s.move);
    EXPECT_EQ(p.repetition_end, end_before + 1) << s.move;
    EXPECT_EQ(history[p.repetition_end - 1], p.hash_key) << s.move;
    // d7d5 finds the end at 2 and makes that the start. The two knight moves keep it, until the
    // capture on c6 finds the end at 5 and moves the start there.
    EXPECT_EQ(p.repetition_start, s.irreversible ? end_before : start_before) << s.move;
  }
}

TEST(MakeMove, KeysDependOnThePositionNotThePath) {
  const Position start = InitialPosition();
  Position a = start, b = start;
  // Both orders end with the same placement, side to move and rights and without a target, so the
  // keys must agree.
  for (const char* m : {"g1f3", "g8f6", "b1c3"}) Play(a, m);
  for (const char* m : {"b1c3", "g8f6", "g1f3"}) Play(b, m);
  EXPECT_EQ(a.hash_key, b.hash_key);
  // The same placement with and without an unusable target differs.
  Position c = start;
  Play(c, "e2e4");
  const Position d = FromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_NE(c.hash_key, d.hash_key);
  // No black pawn can reach e3, yet its key is included. The two keys differ by exactly that
  // value, while the pawn keys, which ignore targets, match.
  EXPECT_EQ(c.hash_key ^ enpassant_keys[Square("e3")], d.hash_key);
  EXPECT_EQ(c.pawn_hash_key, d.pawn_hash_key);
}

}  // namespace
