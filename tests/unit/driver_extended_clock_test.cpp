// The clock settings of the extended protocol (fractional increments, a
// fixed time per move) and the modern modes' plan of a move.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/clock.h"
#include "search/statistics.h"

namespace {

// The clock the tests set and read.
Clock test_clock;
// The plies of the game the clock is started in.
int game_ply = 0;

struct Settings {
  Settings(int time, int inc, int fraction, int move_time) {
    test_clock.speed.nps = 800000;
    game_ply = 0;
    test_clock.time_left = time;
    test_clock.increment = inc;
    test_clock.increment_fraction = fraction;
    test_clock.move_time_limit = move_time;
  }
  ~Settings() { test_clock.increment = test_clock.increment_fraction = test_clock.move_time_limit = 0; }
};

TEST(ExtendedClock, FractionalIncrementCountsInCentiseconds) {
  {
    // 0.1 s with ten seconds left: three quarters of it plus half the share.
    Settings s(1000, 0, 10, 0);
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, 7u + (1000 / 50) / 2);
    EXPECT_EQ(test_clock.hard_limit, 500u);
    StopClockAt(test_clock, 1230, 1);
    EXPECT_EQ(test_clock.time_left, 1000 + 10 - 123);
  }
  {
    // Under ten seconds the increment alone sets the limits.
    Settings s(800, 2, 50, 0);
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, 125u);
    EXPECT_EQ(test_clock.hard_limit, 200u);
    // ... and a poll comes within a fortieth of the time left.
    EXPECT_EQ(test_clock.poll_interval, 800000u * 800 / 4000);
  }
  {
    Settings s(122, 0, 10, 0);
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, 5u);
    EXPECT_EQ(test_clock.hard_limit, 8u);
    EXPECT_EQ(test_clock.poll_interval, 800000u * 122 / 4000);
  }
  {
    // Whole seconds give the figures of the seconds themselves.
    Settings s(30000, 12, 0, 0);
    game_ply = 70;
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, 1650u);
    EXPECT_EQ(test_clock.hard_limit, 15000u);
    EXPECT_EQ(test_clock.poll_interval, 800000u >> 1);
  }
}

TEST(ExtendedClock, FixedTimePerMoveStopsJustBeforeIt) {
  const struct {
    int move_time;
    unsigned long limit;
  } cases[] = {{100, 90}, {500, 490}, {20, 15}, {1, 1}};
  for (const auto& c : cases) {
    Settings s(30000, 5, 0, c.move_time);
    StartClockAt(test_clock, game_ply, 0, 1);
    EXPECT_EQ(test_clock.soft_limit, c.limit) << c.move_time;
    EXPECT_EQ(test_clock.hard_limit, c.limit) << c.move_time;
    EXPECT_EQ(test_clock.poll_interval, 800000u >> 4) << c.move_time;
  }
}

}  // namespace

namespace {

struct PlanCase {
  const char* what;
  ClockInput input;  // time, increment, moves to go, overhead, move time (ms)
  int64_t soft_ms;
  int64_t hard_ms;
};

TEST(ModernClock, PlansFromTheTimeLeftTheIncrementAndTheMovesToGo) {
  const PlanCase cases[] = {
      // A fortieth of 9970 ms and nine tenths of the increment: 339 ms
      // planned, no new iteration past 60 % of it, the hard limit at four
      // times it.
      {"10 s + 0.1 s", {10000, 100, 0, 30, 0}, 203, 1356},
      {"60 s + 0.6 s", {60000, 600, 0, 30, 0}, 1223, 8156},
      {"1 s + 0.01 s", {1000, 10, 0, 30, 0}, 19, 132},
      // Ten moves to the control: a tenth each.
      {"ten to go", {60000, 0, 10, 30, 0}, 3598, 23988},
      // A control far off is planned as sudden death.
      {"sixty to go", {60000, 0, 60, 30, 0}, 899, 5996},
      // The last move before the control may spend most of what is left.
      {"last move", {10000, 0, 1, 30, 0}, 4785, 7976},
      // An increment larger than the clock: three quarters of the clock.
      {"large test_clock.increment", {500, 2000, 0, 30, 0}, 211, 352},
      // Nothing left, or less than the overhead: a millisecond.
      {"no time", {0, 0, 0, 30, 0}, 1, 1},
      {"below the overhead", {20, 0, 0, 30, 0}, 1, 1},
      // A negative overhead counts as none.
      {"negative overhead", {4000, 0, 0, -5, 0}, 60, 400},
      // A fixed time per move, less the overhead.
      {"move time", {10000, 100, 0, 30, 1000}, 970, 970},
      {"move time below the overhead", {10000, 100, 0, 30, 10}, 1, 1},
  };
  for (const PlanCase& c : cases) {
    const ClockPlan plan = PlanMove(c.input);
    EXPECT_EQ(plan.soft_ms, c.soft_ms) << c.what;
    EXPECT_EQ(plan.hard_ms, c.hard_ms) << c.what;
  }
}

TEST(ModernClock, NeverPlansBeyondTheTimeLeft) {
  const int64_t times[] = {0, 1, 29, 31, 100, 1000, 9999, 60000, 3600000, INT64_MAX / 4};
  const int64_t increments[] = {0, 10, 100, 5000, INT64_MAX / 4};
  const int to_go[] = {0, 1, 2, 5, 39, 40, 41, 100000};
  for (int64_t time : times) {
    for (int64_t inc : increments) {
      for (int moves : to_go) {
        const ClockPlan plan = PlanMove({time, inc, moves, 30, 0});
        const std::string what =
            std::to_string(time) + "+" + std::to_string(inc) + "/" + std::to_string(moves);
        EXPECT_GE(plan.soft_ms, 1) << what;
        EXPECT_LE(plan.soft_ms, plan.hard_ms) << what;
        // Within the time left less the overhead, but for the least of moves.
        EXPECT_LE(plan.hard_ms, time - 30 > 1 ? time - 30 : 1) << what;
        // A move after this one always has a quarter of the time at least,
        // but for the last before the control.
        if (moves != 1 && time > 1000) {
          EXPECT_LE(plan.hard_ms, (time - 30) * 3 / 4 + 1) << what;
        }
      }
    }
  }
}

// A plan goes into a search's own limits, from the reading given and across
// the wrap of the 32-bit clock, and the engine's clock figures, which the
// xboard clock charges from, stay as they were.
TEST(ModernClock, PlanLimitsFillTheSearchsLimitsAlone) {
  test_clock.speed.nps = 800000;
  test_clock.search_start_ms = 5;
  test_clock.soft_limit = test_clock.hard_limit = 77;
  test_clock.poll_interval = 123;
  SearchLimits limits = {};
  PlanLimits(limits, {2500, 9000}, -3, test_clock.speed.nps);
  EXPECT_EQ(limits.start_ms, -3);
  EXPECT_EQ(limits.soft_limit, 250u);
  EXPECT_EQ(limits.hard_limit, 900u);
  EXPECT_EQ(limits.poll_interval, 800000u * 2500 / 10000);
  EXPECT_EQ(limits.poll_countdown, int64_t(limits.poll_interval));
  EXPECT_EQ(CentisecondsBetween(limits.start_ms, 2497), 250u);
  EXPECT_EQ(test_clock.search_start_ms, 5);
  EXPECT_EQ(test_clock.soft_limit, 77u);
  EXPECT_EQ(test_clock.hard_limit, 77u);
  EXPECT_EQ(test_clock.poll_interval, 123u);
  // StartPlannedClock puts the same plan into the clock's figures.
  StartPlannedClock(test_clock, {2500, 9000});
  EXPECT_EQ(test_clock.soft_limit, 250u);
  EXPECT_EQ(test_clock.hard_limit, 900u);
  EXPECT_EQ(test_clock.poll_interval, limits.poll_interval);
}

}  // namespace
