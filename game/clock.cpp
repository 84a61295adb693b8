// The engine's clock: soft and hard limits and the poll interval at the
// start of a move, the charge of the time used at its end.
#include "game/clock.h"

#include <climits>
#include <cstdio>

#include "game/game_record.h"
#include "platform/platform.h"
#include "search/statistics.h"

namespace {

// Limits are computed in 64 bits, so that saturated clock settings cannot
// overflow, and kept within what an unsigned long holds; a negative result
// (negative clock or increment) means no time at all.
unsigned long LimitFrom(int64_t centiseconds) {
  if (centiseconds < 0) return 0;
  if (static_cast<uint64_t>(centiseconds) > ULONG_MAX) return ULONG_MAX;
  return static_cast<unsigned long>(centiseconds);
}

int64_t Smaller(int64_t a, int64_t b) { return a < b ? a : b; }

int64_t IncrementCentiseconds(const Clock& clock) {
  return static_cast<int64_t>(clock.increment) * 100 + clock.increment_fraction;
}

// Polls after about a fortieth of the time left at most (at least 1000
// nodes), for limits shorter than the usual poll period.
void PollWithinAFortieth(Clock& clock, int64_t t) {
  const int64_t share = static_cast<int64_t>(clock.speed.nps) * (t > 0 ? t : 0) / 4000;
  const int64_t floor_nodes = 1000;
  const int64_t cap = share > floor_nodes ? share : floor_nodes;
  if (static_cast<int64_t>(clock.poll_interval) > cap) clock.poll_interval = static_cast<uint32_t>(cap);
}

}  // namespace

unsigned long ElapsedCentiseconds(const Clock& clock) {
  return CentisecondsBetween(clock.search_start_ms, WallClockMs());
}

void StartClockAt(Clock& clock, int game_ply, long now_ms, int front_end) {
  const int64_t t = clock.time_left;
  // The increment in centiseconds: with whole seconds (all but the extended
  // "level") every figure below equals the one from the seconds.
  const int64_t inc_cs = IncrementCentiseconds(clock);
  clock.search_start_ms = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(now_ms)));

  if (t < 100) {
    clock.poll_interval = static_cast<uint32_t>(clock.speed.nps >> 3);
  } else if (t < 6000 || (t < 12000 && inc_cs <= 100)) {
    clock.poll_interval = static_cast<uint32_t>(clock.speed.nps >> 2);
  } else {
    clock.poll_interval = static_cast<uint32_t>(clock.speed.nps >> 1);
  }

  const int64_t moves_to_go = game_ply > 60 ? 20 : (100 - game_ply) / 2;
  const int64_t base = inc_cs * 3 / 4 + (t / moves_to_go) / 2;

  if (clock.move_time_limit > 0) {
    // A fixed time per move: stop a tenth of a second early, for the time
    // between two polls and for the answer to reach the front end, and poll
    // often enough for that margin.
    const int64_t margin = clock.move_time_limit > 40 ? 10 : clock.move_time_limit / 4;
    clock.soft_limit = clock.hard_limit = LimitFrom(clock.move_time_limit - margin);
    clock.poll_interval = static_cast<uint32_t>(clock.speed.nps >> 4);
    if (clock.poll_interval == 0) clock.poll_interval = 1;
  } else if (inc_cs != 0) {
    if (t >= 1000) {
      clock.soft_limit = LimitFrom(base);
      clock.hard_limit = LimitFrom(t / 2);
    } else {
      // A large increment must not let the engine think past half of the
      // little time it has left.
      clock.soft_limit = LimitFrom(Smaller(inc_cs / 2, t / 2));
      clock.hard_limit = LimitFrom(Smaller(inc_cs * 4 / 5, t / 2));
      // An increment below a second (only the extended "level" sets a
      // fraction) gives limits of a few centiseconds, far below the usual
      // poll period, which would then spend more than the increment.
      if (clock.increment_fraction != 0) PollWithinAFortieth(clock, t);
    }
  } else if (t >= 12000) {
    clock.soft_limit = LimitFrom(base);
    clock.hard_limit = LimitFrom(t / 2);
  } else if (t >= 1000) {
    clock.soft_limit = LimitFrom(base);
    clock.hard_limit = LimitFrom(2 * t / moves_to_go);
  } else {
    clock.soft_limit = 0;
    clock.hard_limit = 0;
    // Both limits are 0, so the search stops at its first poll: the poll
    // interval alone decides how long the move takes. A fixed share of the
    // speed would spend the same time on every move and run the clock out;
    // polling after about a fortieth of the time left keeps every move
    // within the clock however many moves follow.
    PollWithinAFortieth(clock, t);
  }
  clock.poll_countdown = clock.poll_interval;

  if (!front_end) printf("Start clock at %0.2f\n", clock.time_left / 100.0);
}

void StopClockAt(Clock& clock, long now_ms, int front_end) {
  const int64_t used = static_cast<int64_t>(CentisecondsBetween(clock.search_start_ms, now_ms));
  int64_t left = IncrementCentiseconds(clock) + clock.time_left - used;
  if (left > INT_MAX) left = INT_MAX;
  if (left < INT_MIN) left = INT_MIN;
  clock.time_left = static_cast<int>(left);
  if (!front_end) printf("Stop clock, time remaining %0.2f\n", clock.time_left / 100.0);
}

SearchLimits ClockLimits(const Clock& clock, const Game& game, int pondering, int max_depth) {
  SearchLimits limits = {};
  limits.start_ms = clock.search_start_ms;
  limits.soft_limit = clock.soft_limit;
  limits.hard_limit = clock.hard_limit;
  limits.time_left = clock.time_left;
  limits.poll_interval = clock.poll_interval;
  limits.poll_countdown = clock.poll_countdown;
  limits.max_depth = max_depth;
  limits.pondering = pondering;
  limits.engine_side = game.engine_side;
  limits.key_history = game.key_history;
  return limits;
}

void StartClock(Clock& clock, int game_ply, int front_end) {
  StartClockAt(clock, game_ply, WallClockMs(), front_end);
}

void StopClock(Clock& clock, int front_end) { StopClockAt(clock, WallClockMs(), front_end); }

namespace {

// The modern plan's figures. Sudden death is planned as if HORIZON_MOVES
// were to come; a control as close as its moves say. A move is given its
// share of the time left and most of the increment: the planned time. No
// new iteration begins past a part of it, since the next one would take
// about as long as all before it together; an iteration under way may run
// on to the hard limit, a few planned times, but never past a share of the
// time left that leaves enough for the moves after this one.
constexpr int64_t HORIZON_MOVES = 40;
constexpr int64_t INCREMENT_PERMILL = 900;      // of the increment, in the planned time
constexpr int64_t NEW_ITERATION_PERMILL = 600;  // of the planned time: the soft limit
constexpr int64_t HARD_TIMES_PLANNED = 4;
constexpr int64_t HARD_MOST_PERMILL = 750;            // of the time left, for the hard limit
constexpr int64_t HARD_MOST_LAST_MOVE_PERMILL = 800;  // the same for the last move before a control

// Split so that no clock a front end can give overflows.
int64_t Permill(int64_t value, int64_t permill) {
  return value / 1000 * permill + value % 1000 * permill / 1000;
}

}  // namespace

ClockPlan PlanMove(const ClockInput& in) {
  const int64_t overhead = in.overhead_ms > 0 ? in.overhead_ms : 0;
  if (in.movetime_ms > 0) {
    const int64_t fixed = in.movetime_ms - overhead > 1 ? in.movetime_ms - overhead : 1;
    return {fixed, fixed};
  }
  // What can be spent without running the clock out, the answer's way to
  // the front end kept back.
  const int64_t usable = in.time_ms - overhead > 1 ? in.time_ms - overhead : 1;
  const int64_t moves = in.moves_to_go > 0 && in.moves_to_go < HORIZON_MOVES ? in.moves_to_go : HORIZON_MOVES;
  const int64_t inc = in.inc_ms > 0 ? in.inc_ms : 0;
  const int64_t most = Permill(usable, moves == 1 ? HARD_MOST_LAST_MOVE_PERMILL : HARD_MOST_PERMILL);
  const int64_t planned = Smaller(usable / moves + Permill(inc, INCREMENT_PERMILL), most);
  ClockPlan plan;
  plan.soft_ms = Permill(planned, NEW_ITERATION_PERMILL);
  plan.hard_ms = Smaller(planned * HARD_TIMES_PLANNED, most);
  if (plan.soft_ms < 1) plan.soft_ms = 1;
  if (plan.hard_ms < plan.soft_ms) plan.hard_ms = plan.soft_ms;
  return plan;
}

void PlanLimits(SearchLimits& limits, const ClockPlan& plan, long now_ms, unsigned long nps) {
  limits.start_ms = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(now_ms)));
  limits.soft_limit = LimitFrom(plan.soft_ms / 10);
  limits.hard_limit = LimitFrom(plan.hard_ms / 10);
  // A poll in every tenth of the soft limit or so, whatever the speed.
  const int64_t interval = static_cast<int64_t>(nps) * plan.soft_ms / 10000;
  limits.poll_interval =
      static_cast<uint32_t>(interval > 100 ? (interval < (1 << 30) ? interval : (1 << 30)) : 100);
  limits.poll_countdown = limits.poll_interval;
}

void StartPlannedClock(Clock& clock, const ClockPlan& plan) {
  SearchLimits limits = {};
  PlanLimits(limits, plan, WallClockMs(), clock.speed.nps);
  clock.search_start_ms = limits.start_ms;
  clock.soft_limit = limits.soft_limit;
  clock.hard_limit = limits.hard_limit;
  clock.poll_interval = limits.poll_interval;
  clock.poll_countdown = limits.poll_countdown;
}
