// The clock settings of the extended protocol: fractional increments and a
// fixed time per move.
#include <gtest/gtest.h>

#include "board/new_game.h"
#include "driver/clock.h"
#include "driver/engine_state.h"
#include "search/statistics.h"

namespace {

struct Settings {
  Settings(int time, int inc, int fraction, int move_time) {
    xboard_mode = 1;
    nps_estimate = 800000;
    game_ply = 0;
    time_left = time;
    increment = inc;
    increment_fraction = fraction;
    move_time_limit = move_time;
  }
  ~Settings() {
    xboard_mode = 0;
    increment = increment_fraction = move_time_limit = 0;
  }
};

TEST(ExtendedClock, FractionalIncrementCountsInCentiseconds) {
  {
    // 0.1 s with ten seconds left: three quarters of it plus half the share.
    Settings s(1000, 0, 10, 0);
    StartClockAt(0);
    EXPECT_EQ(soft_limit, 7u + (1000 / 50) / 2);
    EXPECT_EQ(hard_limit, 500u);
    StopClockAt(1230);
    EXPECT_EQ(time_left, 1000 + 10 - 123);
  }
  {
    // Under ten seconds the increment alone sets the limits.
    Settings s(800, 2, 50, 0);
    StartClockAt(0);
    EXPECT_EQ(soft_limit, 125u);
    EXPECT_EQ(hard_limit, 200u);
    // ... and a poll comes within a fortieth of the time left.
    EXPECT_EQ(poll_interval, 800000u * 800 / 4000);
  }
  {
    Settings s(122, 0, 10, 0);
    StartClockAt(0);
    EXPECT_EQ(soft_limit, 5u);
    EXPECT_EQ(hard_limit, 8u);
    EXPECT_EQ(poll_interval, 800000u * 122 / 4000);
  }
  {
    // Whole seconds give the figures of the seconds themselves.
    Settings s(30000, 12, 0, 0);
    game_ply = 70;
    StartClockAt(0);
    EXPECT_EQ(soft_limit, 1650u);
    EXPECT_EQ(hard_limit, 15000u);
    EXPECT_EQ(poll_interval, 800000u >> 1);
  }
}

TEST(ExtendedClock, FixedTimePerMoveStopsJustBeforeIt) {
  const struct {
    int move_time;
    unsigned long limit;
  } cases[] = {{100, 90}, {500, 490}, {20, 15}, {1, 1}};
  for (const auto& c : cases) {
    Settings s(30000, 5, 0, c.move_time);
    StartClockAt(0);
    EXPECT_EQ(soft_limit, c.limit) << c.move_time;
    EXPECT_EQ(hard_limit, c.limit) << c.move_time;
    EXPECT_EQ(poll_interval, 800000u >> 4) << c.move_time;
  }
}

}  // namespace
