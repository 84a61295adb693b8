// The position reader of the tools and tests: complete records from good
// text, a plain refusal of anything malformed or inconsistent.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "board/fen.h"
#include "board/keys.h"
#include "board/new_game.h"

namespace {

// Two separate builders have to agree here: the reader working from text, and InitialPosition. The
// record is compared one field at a time through the lists below, so a new field of Position goes
// unchecked until it is added to one of them.
TEST(ReadFen, InitialPositionEqualsTheNewGameSetUp) {
  const Position g = InitialPosition();
  Position p;
  ASSERT_TRUE(ReadFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", p));
  EXPECT_EQ(std::memcmp(p.board, g.board, sizeof p.board), 0);
  // Pointers to members let one loop compare all these fields. The two keys can stand among the
  // bitboards because they have the same type; a field of another type would not compile in this
  // list.
  const Bitboard Position::*sets[] = {&Position::occupied,
                                      &Position::white_pieces,
                                      &Position::black_pieces,
                                      &Position::white_queens,
                                      &Position::black_queens,
                                      &Position::white_knights,
                                      &Position::black_knights,
                                      &Position::white_rooks,
                                      &Position::black_rooks,
                                      &Position::white_bishops,
                                      &Position::black_bishops,
                                      &Position::white_pawns,
                                      &Position::black_pawns,
                                      &Position::white_bishops_queens,
                                      &Position::black_bishops_queens,
                                      &Position::white_rooks_queens,
                                      &Position::black_rooks_queens,
                                      &Position::enpassant_bitboard,
                                      &Position::untouched_squares,
                                      &Position::hash_key,
                                      &Position::pawn_hash_key};
  for (auto field : sets) EXPECT_EQ(p.*field, g.*field);
  // The repetition fields count too: a position read from text has to start its stretch of keys
  // just as a new game does, or the draw test would look at the wrong slots of the history.
  const int32_t Position::*ints[] = {&Position::white_king,         &Position::black_king,
                                     &Position::enpassant_square,   &Position::white_material,
                                     &Position::black_material,     &Position::white_count_pieces,
                                     &Position::black_count_pieces, &Position::WhiteOO,
                                     &Position::WhiteOOO,           &Position::blackOO,
                                     &Position::blackOOO,           &Position::repetition_start,
                                     &Position::repetition_end,     &Position::repeated,
                                     &Position::white_to_move};
  for (auto field : ints) EXPECT_EQ(p.*field, g.*field);
  // The line words hold the occupancy again, once for each direction, so a correct board and
  // correct bitboards do not prove them correct.
  EXPECT_EQ(std::memcmp(p.diag_a1_occ, g.diag_a1_occ, sizeof p.diag_a1_occ), 0);
  EXPECT_EQ(std::memcmp(p.diag_h1_occ, g.diag_h1_occ, sizeof p.diag_h1_occ), 0);
  EXPECT_EQ(std::memcmp(p.diag_file_occ, g.diag_file_occ, sizeof p.diag_file_occ), 0);
  EXPECT_EQ(std::memcmp(p.diag_rank_occ, g.diag_rank_occ, sizeof p.diag_rank_occ), 0);
}

// The target is the square behind the pawn that advanced two steps: d6 is file 3 on rank index 5,
// so 5 * 8 + 3 = 43. With only K and q given, each letter must set its own flag and leave the
// other two at 0.
TEST(ReadFen, TargetRightsAndUntouchedSquares) {
  Position p;
  // Q and k are missing although rooks stand on a1 and h8. Both squares still count as untouched
  // below, so that mask follows the pieces on their starting squares and not the rights.
  ASSERT_TRUE(ReadFen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w Kq d6 0 3", p));
  EXPECT_EQ(p.enpassant_square, 43);
  EXPECT_EQ(p.enpassant_bitboard, Bitboard(1) << 43);
  EXPECT_EQ(p.WhiteOO, 1);
  EXPECT_EQ(p.WhiteOOO, 0);
  EXPECT_EQ(p.blackOO, 0);
  EXPECT_EQ(p.blackOOO, 1);
  // The e- and d-pawns have left their squares; e5 and d5 were empty at the start.
  EXPECT_EQ(p.untouched_squares, 0xFFF7000000000000ull | 0xEFFFull);
  EXPECT_EQ(p.hash_key, ComputeHashKey(p));
  // Counters may be left out.
  Position q;
  ASSERT_TRUE(ReadFen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w Kq d6", q));
  EXPECT_EQ(q.hash_key, p.hash_key);
}

TEST(ReadFen, RefusesMalformedOrInconsistentText) {
  // Without a slash, the second 8 already runs past the end of the first rank, and the reader must
  // refuse the text there. The string is declared before the table because the table keeps a
  // pointer into it.
  const std::string long_text(5000, '8');
  // The rows without a Black king, with two White kings and with a pawn on h8 also drop the
  // castling rights that those changes would upset, so the refusal cannot come from the rights. Of
  // the late target rows, e9 is off the board, e4 is the pawn's own square instead of the one
  // behind it, and a lone e has no rank. The move number 99999999999 does not fit in 32 bits.
  const char* const bad[] = {
      "",
      "   ",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",              // no side to move
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",            // no rights
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",       // no target
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1",  // short rank
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // seven ranks
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
      "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",   // no Black king
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1",   // two White kings
      "rnbqkbnP/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQq - 0 1",  // pawn on the last rank
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KX - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w K - 0 1",        // right without its rook
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w Q - 0 1",        // right without the king
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",    // no pawn passed e3
      "rnbqkbnr/pppp1ppp/8/8/4p3/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",  // wrong side for e3
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e9 0 1",
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e4 0 1",
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999",
      "4k2R/8/8/8/8/8/8/4K3 w - - 0 1",  // Black, not to move, in check
      long_text.c_str(),
  };
  for (const char* text : bad) {
    Position p;
    // The quotes make the empty and the blank text visible in a failure message.
    EXPECT_FALSE(ReadFen(text, p)) << '"' << text << '"';
  }
  Position p;
  EXPECT_FALSE(ReadFen(nullptr, p));
  // The side to move may stand in check.
  EXPECT_TRUE(ReadFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1", p));
}

TEST(ReadFen, CountersWithAndWithoutThemAndARefusalAtTheLastTest) {
  Position p;
  // Starting from -1 shows that the reader really wrote both counters.
  FenCounters counters = {-1, -1};
  ASSERT_TRUE(ReadFen("4k3/8/8/8/8/8/8/4K2R b K - 37 112", p, &counters));
  EXPECT_EQ(counters.halfmove_clock, 37);
  EXPECT_EQ(counters.fullmove_number, 112);
  // The same struct is passed again, still holding 37 and 112: when the text has no counters, the
  // reader must write the defaults 0 and 1 over them and not leave the old values.
  ASSERT_TRUE(ReadFen("4k3/8/8/8/8/8/8/4K2R b K -", p, &counters));
  EXPECT_EQ(counters.halfmove_clock, 0);
  EXPECT_EQ(counters.fullmove_number, 1);
  // The side not to move in check is the reader's last test.
  EXPECT_FALSE(ReadFen("4k2R/8/8/8/8/8/8/4K3 w - - 0 1", p, &counters));
}

// The reader accepts all of these boards, even the one with nine pawns; whether the piece counts
// can arise in a game is a separate question that callers ask after a successful read.
TEST(HasPlayableMaterial, AllowsWhatPromotionsCanGiveAndNoMore) {
  struct Case {
    const char* fen;
    bool playable;
  };
  // The cases fit one sum for each side: pawns plus pieces beyond the starting set may not exceed
  // eight. Three knights and seven pawns give 1 + 7 = 8 and pass, four knights give 2 + 7 = 9 and
  // fail; seven Black knights with four pawns give 5 + 4 = 9.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
      {"4k3/8/8/8/8/8/8/QQQQKQQQ w - - 0 1", true},          // seven queens, no pawns
      {"4k3/8/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1", false},  // and eight pawns
      {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", false},      // nine pawns
      {"4k3/8/8/8/8/8/1PPPPPPP/NNN1K3 w - - 0 1", true},     // one pawn became a knight
      {"4k3/8/8/8/8/8/1PPPPPPP/NNNNK3 w - - 0 1", false},    // two knights from one pawn
      {"nnnnknnn/8/8/8/8/8/8/4K3 w - - 0 1", true},          // Black alike
      {"nnnnknnn/pppp4/8/8/8/8/8/4K3 w - - 0 1", false},     // five promoted, four pawns
  };
  for (const Case& c : cases) {
    Position p;
    // This must stop the test on failure, since the material check below needs a completely read
    // position.
    ASSERT_TRUE(ReadFen(c.fen, p)) << c.fen;
    EXPECT_EQ(HasPlayableMaterial(p), c.playable) << c.fen;
  }
}

}  // namespace
