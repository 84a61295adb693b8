// The stop test: hard and soft limits, the extra time while the iteration's
// score has fallen, the clock reserve, pondering, and the countdown refill.
#include <gtest/gtest.h>

#include "search/stop_test.h"
#include "search_record.h"

namespace {

// The clock the stop test reads: a fixed reading.
long now_ms = 0;
long Now(void*) { return now_ms; }

TEST(TimeUpTest, RulesOfTheStopTest) {
  struct Case {
    const char* what;
    unsigned long soft, hard;
    int clock;  // time_left
    unsigned long elapsed;
    int done, root, last, ponder;
    int stop;
    long now = 1000000;  // the clock's reading at the poll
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
      // The clock's readings are 32-bit: a wrap between start and poll does not matter.
      {"hard limit across the wrap", 100, 1000, 100000, 1001, 1, 0, 0, 0, 1, 3},
  };
  const SearchObserver observer = {nullptr, nullptr, nullptr, nullptr, Now, nullptr};
  SearchRecord t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SearchLimits& limits = t.limits;
    limits.soft_limit = c.soft;
    limits.hard_limit = c.hard;
    limits.time_left = c.clock;
    limits.pondering = c.ponder;
    limits.poll_interval = 12345;
    // Started elapsed centiseconds (and 5 ms) before the reading.
    now_ms = c.now;
    limits.start_ms = long(int32_t(uint32_t(now_ms) - uint32_t(c.elapsed * 10 + 5)));
    t->limits = &limits;
    t->observer = &observer;
    t->root_move_done = c.done;
    t->root_score = c.root;
    t->last_score = c.last;
    t->counters.search_nodes = 1000;
    t->poll_at = 1000;
    EXPECT_EQ(TimeUp(*t), c.stop);
    EXPECT_EQ(t->poll_at, 1000 + 12345);
  }
}

}  // namespace
