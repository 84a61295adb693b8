// Hashing keys: the generator's stream against an independent formulation of
// the same lagged-Fibonacci sequence, the stream order of the key tables, and
// the keys and fields of the new-game set-up.
#include <gtest/gtest.h>

#include <vector>

#include "board/keys.h"
#include "board/new_game.h"
#include "game/game_record.h"

namespace {

// The tests hold their own copy of the seed, so the reference sequence shares no data with the
// engine's generator. The order matters: ReferenceKeys reads it backwards.
const uint32_t kSeed[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
    0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
    0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
    0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
    0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
    0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
};

// The draws as a sequence: y[n] = y[n - 55] + y[n - 24], where the 55 values
// before the first draw are the seed table read from its end (y[-1] = s[0],
// y[-55] = s[54]).
std::vector<uint64_t> ReferenceKeys(int count) {
  // Index 0 here stands for y[-55], so the first draw lands at index 55 and adds entries 0 and 31,
  // which are s[54] and s[23].
  std::vector<uint32_t> y(55);
  for (int i = 0; i < 55; ++i) y[i] = kSeed[54 - i];
  std::vector<uint64_t> keys;
  while (int(keys.size()) < count) {
    for (int d = 0; d < 2; ++d) {
      const size_t at = y.size();
      // The sum wraps at 32 bits, and that is part of the sequence: 0x8EAF6D15 + 0x74EBA4AA loses
      // its carry and gives 0x039B11BF.
      y.push_back(y[at - 55] + y[at - 24]);
    }
    // The earlier draw goes into the low half. The later one is widened before the shift, as a
    // 32-bit value cannot be shifted by 32.
    keys.push_back(uint64_t(y[y.size() - 2]) | uint64_t(y.back()) << 32);
  }
  return keys;
}

TEST(Keys, FirstKeyIsTwoDrawsWithTheFirstInTheLowHalf) {
  // s[54] + s[23] = 0x039B11BF, then s[53] + s[22] = 0x4890D6A4.
  EXPECT_EQ(piece_keys[WHITE][PAWN][0], 0x4890D6A4039B11BFull);
  // The reference is held to the same literal, so it and the engine cannot agree on a wrong first
  // key.
  EXPECT_EQ(ReferenceKeys(1)[0], 0x4890D6A4039B11BFull);
}

// Each square takes 13 keys: six White pieces, six Black pieces, then the en passant key. Square
// 63 therefore ends at 63 * 13 + 12 = 831, and the castling keys start at 832.
TEST(Keys, NamedKeysSitAtTheirPlaceInTheStream) {
  const std::vector<uint64_t> keys = ReferenceKeys(839);
  EXPECT_EQ(piece_keys[WHITE][KING][0], keys[5]);  // the 6th key
  EXPECT_EQ(piece_keys[BLACK][PAWN][0], keys[6]);
  EXPECT_EQ(piece_keys[BLACK][KING][0], keys[11]);
  EXPECT_EQ(enpassant_keys[0], keys[12]);
  EXPECT_EQ(piece_keys[WHITE][PAWN][1], keys[13]);
  EXPECT_EQ(enpassant_keys[63], keys[831]);
  EXPECT_EQ(castling_keys[CASTLE_WHITE_OO], keys[832]);
  EXPECT_EQ(castling_keys[CASTLE_WHITE_OOO], keys[833]);
  EXPECT_EQ(castling_keys[CASTLE_BLACK_OO], keys[834]);
  EXPECT_EQ(castling_keys[CASTLE_BLACK_OOO], keys[835]);
  EXPECT_EQ(repetition_key, keys[836]);  // the 837th key
  EXPECT_EQ(side_key, keys[837]);        // the 838th and last
}

// The assertions stop at the first mismatch, because one draw too many or too few would shift
// every later key as well.
TEST(Keys, WholeStreamFollowsSquareThenPieceOrder) {
  const std::vector<uint64_t> keys = ReferenceKeys(838);
  int n = 0;
  for (int square = 0; square < 64; ++square) {
    for (int piece = PAWN; piece <= KING; ++piece) ASSERT_EQ(piece_keys[WHITE][piece][square], keys[n++]);
    for (int piece = PAWN; piece <= KING; ++piece) ASSERT_EQ(piece_keys[BLACK][piece][square], keys[n++]);
    ASSERT_EQ(enpassant_keys[square], keys[n++]);
  }
  EXPECT_EQ(n, 832);
}

TEST(Keys, RedrawingGivesTheSameKeysAndTheGeneratorContinuesBehindThem) {
  const uint64_t side = side_key, pawn = piece_keys[WHITE][PAWN][0];
  // The tables are already filled at this point, so a second call must start again from the seed
  // and not go on from where the first one ended.
  InitKeys();
  EXPECT_EQ(side_key, side);
  EXPECT_EQ(piece_keys[WHITE][PAWN][0], pawn);
  KeyGenerator g = SeededKeyGenerator();
  for (int i = 0; i < 838; ++i) RandomKey(g);
  // 838 draws use up the keys of the tables, so the next one has index 838 in the reference.
  EXPECT_EQ(RandomKey(g), ReferenceKeys(839)[838]);
}

class NewGameTest : public ::testing::Test {
 protected:
  // The three flags are set to values that NewGame must change, so the reset test cannot pass on
  // values that were right beforehand.
  void SetUp() override {
    game.force_mode = 1;
    game.engine_side = WHITE;
    game.ply = 17;
    NewGame(game);
  }
  Game game;
  // A reference, so the tests see what NewGame wrote into the game after the fixture was built.
  const Position& p = game.position;
};

TEST_F(NewGameTest, KeysFollowTheFromScratchRules) {
  uint64_t pawn_key = 0;
  for (int file = 0; file < 8; ++file)
    pawn_key ^= piece_keys[WHITE][PAWN][8 + file] ^ piece_keys[BLACK][PAWN][48 + file];
  EXPECT_EQ(p.pawn_hash_key, pawn_key);
  // The full key contains the pawn key and adds the other pieces, the rights and the side key,
  // which is mixed in with White to move. There is no target, so no en passant key goes in.
  uint64_t key = pawn_key;
  const int back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (int file = 0; file < 8; ++file)
    key ^= piece_keys[WHITE][back_rank[file]][file] ^ piece_keys[BLACK][back_rank[file]][56 + file];
  for (int right = 0; right < 4; ++right) key ^= castling_keys[right];
  key ^= side_key;
  EXPECT_EQ(p.hash_key, key);
  EXPECT_EQ(ComputeHashKey(p), key);
  EXPECT_EQ(ComputePawnKey(p), pawn_key);
}

TEST_F(NewGameTest, HistoryStartsWithTheKeyAtSlotZero) {
  EXPECT_EQ(game.key_history[0], p.hash_key);
  EXPECT_EQ(p.repetition_start, 0);
  // The end is one past the newest key, so a single key in slot 0 gives the stretch 0 to 1.
  EXPECT_EQ(p.repetition_end, 1);
  EXPECT_EQ(p.repeated, 0);
}

TEST_F(NewGameTest, FieldsOfTheInitialPosition) {
  EXPECT_EQ(p.white_to_move, 1);
  EXPECT_EQ(p.white_king, 4);
  EXPECT_EQ(p.black_king, 60);
  EXPECT_EQ(p.enpassant_square, -1);
  EXPECT_EQ(p.enpassant_bitboard, 0u);
  EXPECT_EQ(p.white_material, 3900);
  EXPECT_EQ(p.black_material, 3900);
  // Seven is the queen and two each of rooks, bishops and knights; kings and pawns are not
  // counted.
  EXPECT_EQ(p.white_count_pieces, 7);
  EXPECT_EQ(p.black_count_pieces, 7);
  EXPECT_EQ(p.WhiteOO + p.WhiteOOO + p.blackOO + p.blackOOO, 4);
  EXPECT_EQ(p.occupied, 0xFFFF00000000FFFFull);
  EXPECT_EQ(p.untouched_squares, p.occupied);
  // 0x89 has bits 0, 3 and 7 set: a1, d1 and h1.
  EXPECT_EQ(p.white_rooks_queens, 0x89ull);
  EXPECT_EQ(p.black_bishops_queens, 0x2Cull << 56);
  EXPECT_EQ(p.board[3], QUEEN);
  EXPECT_EQ(p.board[58], -BISHOP);
  EXPECT_EQ(p.board[62], -KNIGHT);
}

TEST_F(NewGameTest, LineWordsOfTheInitialPosition) {
  const int ranks[8] = {255, 255, 0, 0, 0, 0, 255, 255};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p.diag_rank_occ[i], ranks[i]);
    // 195 is 1 + 2 + 64 + 128: ranks 1, 2, 7 and 8 are occupied on every file.
    EXPECT_EQ(p.diag_file_occ[i], 195);
  }
  // The a1-h8 diagonal (file - rank = 0) crosses a1, b2, g7, h8.
  EXPECT_EQ(p.diag_h1_occ[7], 0xC3);
  // The diagonal with file + rank = 7 (a8 ... h1) crosses a8, b7, g2, h1.
  EXPECT_EQ(p.diag_a1_occ[7], 0xC3);
  // a1 alone and h8 alone.
  EXPECT_EQ(p.diag_a1_occ[0], 1);
  // Although h8 is the only square on its line, it has bit 7 and not bit 0: the bit follows the
  // square's coordinate, not its place along the diagonal.
  EXPECT_EQ(p.diag_a1_occ[14], 128);
}

TEST_F(NewGameTest, ResetsThePerGameDriverFlags) {
  EXPECT_EQ(game.force_mode, 0);
  EXPECT_EQ(game.engine_side, BLACK);
  EXPECT_EQ(game.ply, 0);
}

}  // namespace
