// The draw test over the key history: third occurrence and the hundred-ply rule.
#include <gtest/gtest.h>

#include <cstring>

#include "board/make_move.h"
#include "board/new_game.h"
#include "movegen/generate.h"

namespace {

// Plays a legal move given as from and to squares ("g1f3"), its key
// appended to history.
void Play(Position& p, uint64_t* history, const char* text) {
  const int from = (text[1] - '1') * 8 + (text[0] - 'a'), to = (text[3] - '1') * 8 + (text[2] - 'a');
  Move list[256];
  Move* end = GenerateLegalMoves(p, list);
  for (const Move* m = list; m != end; ++m)
    if (MoveFrom(*m) == from && MoveTo(*m) == to) return MakeMove(p, *m, history);
  FAIL() << "not legal: " << text;
}

TEST(IsDraw, KnightShuffleRepeatsOnTheEighthPly) {
  Position p = InitialPosition();
  uint64_t history[KEY_HISTORY_SIZE] = {p.hash_key};
  const char* const moves[8] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
  const int draw_after[8] = {0, 0, 0, 0, 0, 0, 0, 1};
  const int repeated_after[8] = {0, 0, 0, 1, 1, 1, 1, 1};
  for (int ply = 0; ply < 8; ++ply) {
    Play(p, history, moves[ply]);
    EXPECT_EQ(IsDraw(p, history), draw_after[ply]) << "after ply " << ply + 1;
    EXPECT_EQ(p.repeated, repeated_after[ply]) << "after ply " << ply + 1;
  }
}

TEST(IsDraw, AnIrreversibleMoveStartsAFreshStretch) {
  Position p = InitialPosition();
  uint64_t history[KEY_HISTORY_SIZE] = {p.hash_key};
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) Play(p, history, m);
  ASSERT_EQ(IsDraw(p, history), 0);
  ASSERT_EQ(p.repeated, 1);
  Play(p, history, "e2e4");
  EXPECT_EQ(p.repetition_start, p.repetition_end - 1);
  EXPECT_EQ(IsDraw(p, history), 0);
  EXPECT_EQ(p.repeated, 0);
}

// A stretch of n keys, all different except as the test sets them.
class DrawHistory : public ::testing::Test {
 protected:
  void SetStretch(int start, int n) {
    std::memset(&p, 0, sizeof p);
    for (int i = 0; i < n; ++i) key_history[start + i] = 0x1000 + uint64_t(i);
    p.repetition_start = start;
    p.repetition_end = start + n;
    p.hash_key = key_history[start + n - 1];
  }
  Position p;
  uint64_t key_history[KEY_HISTORY_SIZE];
};

TEST_F(DrawHistory, HundredReversiblePliesAfterTheLastIrreversibleMove) {
  struct Case {
    int keys, draw;
  } cases[] = {{101, 1}, {100, 0}, {1, 0}, {2, 0}, {3, 0}};
  for (const Case& c : cases) {
    SetStretch(5, c.keys);
    p.repeated = 1;
    EXPECT_EQ(IsDraw(p, key_history), c.draw) << c.keys << " keys";
    EXPECT_EQ(p.repeated, 0) << c.keys << " keys";
  }
}

TEST_F(DrawHistory, OnlyPositionsWithTheSameSideToMoveAreCompared) {
  SetStretch(0, 6);
  // One and three plies back the other side was to move.
  key_history[4] = p.hash_key;
  key_history[2] = p.hash_key;
  EXPECT_EQ(IsDraw(p, key_history), 0);
  EXPECT_EQ(p.repeated, 0);
  key_history[3] = p.hash_key;  // two plies back: the same side to move
  EXPECT_EQ(IsDraw(p, key_history), 0);
  EXPECT_EQ(p.repeated, 1);
  key_history[1] = p.hash_key;  // a second earlier occurrence
  EXPECT_EQ(IsDraw(p, key_history), 1);
}

TEST_F(DrawHistory, KeysBeforeTheStretchDoNotCount) {
  SetStretch(10, 4);
  key_history[9] = p.hash_key;
  key_history[7] = p.hash_key;
  key_history[11] = p.hash_key;
  EXPECT_EQ(IsDraw(p, key_history), 0);
  EXPECT_EQ(p.repeated, 1);
}

}  // namespace
