// The clock: limits and poll interval at the start of a move, the charge at
// its end, and elapsed time across the wrap of the 32-bit millisecond clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "game/clock.h"
#include "search/statistics.h"

namespace {

// The clock the tests set and read.
Clock test_clock;
// The plies of the game the clock is started in.
int game_ply = 0;

struct LimitCase {
  int time;
  int inc;
  int ply;
  unsigned long soft;
  unsigned long hard;
  int poll_shift;  // poll_interval = the speed >> poll_shift
};

class ClockLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ClockLimits, FollowTheRemainingTimeIncrementAndMovesPlayed) {
  const LimitCase& c = GetParam();
  test_clock.speed.nps = 800000;
  test_clock.time_left = c.time;
  test_clock.increment = c.inc;
  game_ply = c.ply;
  StartClockAt(test_clock, game_ply, 123456, 1);
  EXPECT_EQ(test_clock.soft_limit, c.soft);
  EXPECT_EQ(test_clock.hard_limit, c.hard);
  EXPECT_EQ(test_clock.poll_interval, 800000u >> c.poll_shift);
  EXPECT_EQ(test_clock.poll_countdown, int64_t(test_clock.poll_interval));
  EXPECT_EQ(test_clock.search_start_ms, 123456);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ClockLimits,
    ::testing::Values(LimitCase{30000, 0, 0, 300, 15000, 1},     // 50 moves to go
                      LimitCase{6000, 0, 20, 75, 300, 2},        // 40 to go, hard 2t/d
                      LimitCase{30000, 12, 70, 1650, 15000, 1},  // 20 to go past ply 60
                      LimitCase{800, 2, 0, 100, 160, 2},         // little time, increment
                      LimitCase{12000, 0, 0, 120, 6000, 1},      // the first row without increment
                      LimitCase{11999, 0, 0, 119, 479, 2},       // just below it
                      LimitCase{11999, 1, 0, 194, 5999, 2},      // increment 1 polls as none
                      LimitCase{11999, 2, 0, 269, 5999, 1},      // increment 2 does not
                      LimitCase{1000, 0, 61, 25, 100, 2},        // 20 to go from ply 61
                      LimitCase{1000, 0, 60, 25, 100, 2},        // (100 - 60) / 2 = 20 too
                      // A large increment with a low clock stays within half of it.
                      LimitCase{300, 10, 0, 150, 150, 2}, LimitCase{999, 5, 0, 250, 400, 2},
                      LimitCase{999, 7, 0, 350, 499, 2},
                      // Nothing left, or less than nothing: no time at all.
                      LimitCase{0, 3, 0, 0, 0, 3}, LimitCase{-500, 3, 0, 0, 0, 3},
                      // Saturated settings do not overflow.
                      LimitCase{INT_MAX, 0, 0, (INT_MAX / 50) / 2, INT_MAX / 2, 1}));

// Without increment and under ten seconds both limits are 0 and the first
// poll ends the search, so the poll comes after about a fortieth of the time
// left (at least 1000 nodes) rather than a fixed share of the speed.
TEST(Clock, LowClockWithoutIncrementPollsWithinAFortiethOfTheTimeLeft) {
  struct Case {
    int time;
    uint32_t poll;
  };
  const Case cases[] = {
      {999, 199800},  // just under the usual quarter of the speed
      {800, 160000},  // 8 s left: 0.2 s of nodes
      {50, 10000},    // half a second left: 12.5 ms, not the usual eighth
      {1, 1000},      // the floor
      {0, 1000},     {-300, 1000},
  };
  for (const Case& c : cases) {
    test_clock.speed.nps = 800000;
    test_clock.time_left = c.time;
    test_clock.increment = 0;
    game_ply = 0;
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, 0u) << c.time;
    EXPECT_EQ(test_clock.hard_limit, 0u) << c.time;
    EXPECT_EQ(test_clock.poll_interval, c.poll) << c.time;
    EXPECT_EQ(test_clock.poll_countdown, int64_t(c.poll)) << c.time;
  }
}

// An increment with a fraction of a second under ten seconds gives limits of
// a few centiseconds; the poll then comes within a fortieth of the time left
// as without increment. Whole seconds keep the quarter of the speed.
TEST(Clock, LowClockWithFractionalIncrementPollsWithinAFortiethOfTheTimeLeft) {
  struct Case {
    int time;
    int inc;
    int fraction;
    unsigned long soft, hard;
    uint32_t poll;
  };
  const Case cases[] = {
      {500, 0, 5, 2, 4, 100000},     // 5 s + 0.05 s: 0.125 s of nodes, not 0.25 s
      {80, 0, 5, 2, 4, 16000},       // under a second: not the usual eighth
      {999, 0, 50, 25, 40, 199800},  // just under the usual quarter
      {500, 1, 50, 75, 120, 100000}, {500, 2, 0, 100, 160, 200000},  // whole seconds as before
  };
  for (const Case& c : cases) {
    test_clock.speed.nps = 800000;
    test_clock.time_left = c.time;
    test_clock.increment = c.inc;
    test_clock.increment_fraction = c.fraction;
    game_ply = 0;
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, c.soft) << c.time << " " << c.fraction;
    EXPECT_EQ(test_clock.hard_limit, c.hard) << c.time << " " << c.fraction;
    EXPECT_EQ(test_clock.poll_interval, c.poll) << c.time << " " << c.fraction;
  }
  test_clock.increment = 0;
  test_clock.increment_fraction = 0;
}

TEST(Clock, HugeIncrementKeepsLimitsWithinRange) {
  test_clock.time_left = INT_MAX;
  test_clock.increment = INT_MAX;
  game_ply = 0;
  StartClockAt(test_clock, game_ply, 0, 1);
  EXPECT_EQ(test_clock.hard_limit, static_cast<unsigned long>(INT_MAX / 2));
  EXPECT_GE(test_clock.soft_limit, static_cast<unsigned long>(INT_MAX / 50 / 2));
}

TEST(Clock, StopChargesTheTimeUsedAndCreditsTheIncrement) {
  test_clock.time_left = 30000;
  test_clock.increment = 5;
  game_ply = 0;
  StartClockAt(test_clock, game_ply, 1000, 1);
  StopClockAt(test_clock, 1000 + 1234, 1);
  EXPECT_EQ(test_clock.time_left, 30377);  // 500 + 30000 - 123
}

TEST(Clock, StopSaturatesInsteadOfOverflowing) {
  test_clock.time_left = INT_MAX;
  test_clock.increment = INT_MAX;
  StartClockAt(test_clock, game_ply, 0, 1);
  StopClockAt(test_clock, 0, 1);
  EXPECT_EQ(test_clock.time_left, INT_MAX);
}

struct WrapCase {
  long start;
  long now;
  unsigned long centiseconds;
};

class ClockWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ClockWrap, ElapsedTimeIgnoresTheWrap) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(CentisecondsBetween(c.start, c.now), c.centiseconds);
}

INSTANTIATE_TEST_SUITE_P(Readings, ClockWrap,
                         ::testing::Values(WrapCase{0, 0, 0}, WrapCase{1000, 2234, 123},
                                           WrapCase{1000, 1009, 0},
                                           // From just below the largest signed 32-bit value over the wrap.
                                           WrapCase{INT32_MAX - 500L, long(INT32_MIN) + 733L, 123},
                                           // From -1 to 0 and on.
                                           WrapCase{-1, 9, 1},
                                           WrapCase{long(INT32_MIN), long(INT32_MIN) + 100000L, 10000}));

TEST(Clock, StopChargesAcrossTheWrap) {
  test_clock.time_left = 30000;
  test_clock.increment = 5;
  game_ply = 0;
  StartClockAt(test_clock, game_ply, INT32_MAX - 500L, 1);
  StopClockAt(test_clock, long(INT32_MIN) + 733L, 1);  // 1234 ms later
  EXPECT_EQ(test_clock.time_left, 30377);
}

TEST(Clock, MessagesOnlyOutsideXboardMode) {
  test_clock.time_left = 30000;
  test_clock.increment = 0;
  game_ply = 0;
  ::testing::internal::CaptureStdout();
  StartClockAt(test_clock, game_ply, 0, 0);
  StopClockAt(test_clock, 1500, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Start clock at 300.00\nStop clock, time remaining 298.50\n");

  ::testing::internal::CaptureStdout();
  StartClockAt(test_clock, game_ply, 0, 1);
  StopClockAt(test_clock, 1500, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
