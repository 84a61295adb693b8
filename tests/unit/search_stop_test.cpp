// The stop test: hard and soft limits, the extra time while the iteration's
// score has fallen, the clock reserve, pondering, and the countdown refill.
#include <gtest/gtest.h>

#include "driver/clock.h"
#include "driver/platform.h"
#include "search/search_state.h"
#include "search/stop_test.h"

namespace {

// Starts the clock so that elapsed centiseconds read `centiseconds` now.
void Elapsed(unsigned long centiseconds) {
  const uint32_t back = uint32_t(centiseconds * 10 + 5);
  search_start_ms = long(int32_t(uint32_t(WallClockMs()) - back));
}

TEST(TimeUpTest, RulesOfTheStopTest) {
  struct Case {
    const char* what;
    unsigned long soft, hard;
    int clock;  // time_left
    unsigned long elapsed;
    int done, root, last, ponder;
    int stop;
  } cases[] = {
      {"before the soft limit", 100, 10000, 100000, 99, 1, 0, 0, 0, 0},
      {"past the hard limit", 100, 1000, 100000, 1001, 1, -500, 0, 0, 1},
      {"pondering never stops on time", 100, 1000, 100000, 5000, 0, -500, 0, 1, 0},
      {"soft limit, no root move finished", 100, 10000, 100000, 150, 0, 0, 0, 0, 1},
      {"soft limit, score held", 100, 10000, 100000, 150, 1, -25, 0, 0, 1},
      {"fall of 40: up to 2.5 times soft", 100, 10000, 100000, 249, 1, -40, 0, 0, 0},
      {"fall of 40: not beyond", 100, 10000, 100000, 250, 1, -40, 0, 0, 1},
      {"fall of 40, clock nearly empty", 100, 10000, 298, 249, 1, -40, 0, 0, 1},
      {"fall of 70: up to 6 times soft", 100, 10000, 100000, 599, 1, -70, 0, 0, 0},
      {"fall of 70: not beyond", 100, 10000, 100000, 600, 1, -70, 0, 0, 1},
      {"fall of 70, clock nearly empty", 100, 10000, 649, 599, 1, -70, 0, 0, 1},
      {"fall of 70, just enough clock", 100, 10000, 650, 599, 1, -70, 0, 0, 0},
      {"above 350, fall of 40 is no reason", 100, 10000, 100000, 150, 1, 360, 400, 0, 1},
      {"above 350, fall of 70 is", 100, 10000, 100000, 150, 1, 380, 450, 0, 0},
      {"no time at all: any elapsed time stops", 0, 0, 500, 1, 0, 0, 0, 0, 1},
      {"clock already overdrawn", 100, 10000, -100, 150, 1, -40, 0, 0, 1},
      {"clock already overdrawn, fall of 70", 100, 10000, -100, 300, 1, -70, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    soft_limit = c.soft;
    hard_limit = c.hard;
    time_left = c.clock;
    root_move_done = c.done;
    root_score = c.root;
    last_score = c.last;
    ponder_search = c.ponder;
    poll_interval = 12345;
    poll_countdown = 0;
    Elapsed(c.elapsed);
    EXPECT_EQ(TimeUp(), c.stop);
    EXPECT_EQ(poll_countdown, 12345);
  }
  ponder_search = 0;
}

}  // namespace
