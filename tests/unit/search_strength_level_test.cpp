// The playing levels: what each Elo figure allows a search, how a level
// holds a search's limits, and the choice among the root lines (weighted by
// score, reproducible for a seed and a position).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "search/search_limits.h"
#include "search/strength_level.h"

namespace {

TEST(StrengthLevel, BudgetsGrowWithTheLevelUpToFullStrength) {
  StrengthLevel previous = LevelForElo(LOWEST_LEVEL_ELO, 1);
  EXPECT_EQ(previous.elo, LOWEST_LEVEL_ELO);
  for (int elo = LOWEST_LEVEL_ELO + 50; elo < FULL_STRENGTH_ELO; elo += 50) {
    const StrengthLevel level = LevelForElo(elo, 1);
    EXPECT_EQ(level.elo, elo);
    EXPECT_GT(level.node_budget, previous.node_budget) << elo;
    EXPECT_GE(level.depth_cap, previous.depth_cap) << elo;
    EXPECT_LE(level.lines, previous.lines) << elo;
    EXPECT_LE(level.halving, previous.halving) << elo;
    EXPECT_GE(level.lines, 1);
    EXPECT_GE(level.halving, 1);
    previous = level;
  }
  // Below the range: the lowest level; at its top and beyond: no level.
  EXPECT_EQ(LevelForElo(100, 1).node_budget, LevelForElo(LOWEST_LEVEL_ELO, 1).node_budget);
  EXPECT_EQ(LevelForElo(FULL_STRENGTH_ELO, 1).elo, 0);
  EXPECT_EQ(LevelForElo(9999, 1).elo, 0);
}

TEST(StrengthLevel, HoldsTheLimitsToTheLevel) {
  const StrengthLevel level = LevelForElo(1500, 7);
  SearchLimits limits = {};
  limits.max_depth = 63;
  limits.multi_pv = 1;
  LimitToLevel(limits, level);
  EXPECT_EQ(limits.node_limit, level.node_budget);
  EXPECT_EQ(limits.max_depth, level.depth_cap);
  EXPECT_EQ(limits.multi_pv, level.lines);
  EXPECT_EQ(limits.level.seed, 7u);
  // What the command asked for stands where it is the smaller (or more).
  SearchLimits asked = {};
  asked.max_depth = 1;
  asked.node_limit = 10;
  asked.multi_pv = 20;
  LimitToLevel(asked, level);
  EXPECT_EQ(asked.max_depth, 1);
  EXPECT_EQ(asked.node_limit, 10);
  EXPECT_EQ(asked.multi_pv, 20);
  // Full strength changes nothing.
  SearchLimits full = {};
  full.max_depth = 63;
  LimitToLevel(full, LevelForElo(FULL_STRENGTH_ELO, 7));
  EXPECT_EQ(full.node_limit, 0);
  EXPECT_EQ(full.max_depth, 63);
  EXPECT_EQ(full.level.elo, 0);
}

RootChoice Choice(std::initializer_list<int> scores) {
  RootChoice choice = {};
  int rank = 0;
  for (int score : scores) {
    Move moves[] = {Move(100 + rank), 99, 0};
    NoteRootLine(choice, rank++, score, moves);
  }
  return choice;
}

// How often each rank is played over many positions of one game.
std::vector<int> Picks(const StrengthLevel& level, const RootChoice& choice, int positions) {
  std::vector<int> counts(RootChoice::MOST, 0);
  for (int key = 0; key < positions; ++key) ++counts[PickRootLine(level, choice, 0x1234567ull * key)];
  return counts;
}

TEST(StrengthLevel, PicksByScoreReproduciblyForASeed) {
  const RootChoice choice = Choice({40, 35, 0, -300});
  const StrengthLevel low = LevelForElo(LOWEST_LEVEL_ELO, 11);
  // The same seed and position, the same pick; another game's seed picks
  // otherwise somewhere.
  EXPECT_EQ(Picks(low, choice, 500), Picks(LevelForElo(LOWEST_LEVEL_ELO, 11), choice, 500));
  EXPECT_NE(Picks(low, choice, 500), Picks(LevelForElo(LOWEST_LEVEL_ELO, 12), choice, 500));
  // Better lines are played more often; a line far behind seldom.
  const std::vector<int> counts = Picks(low, choice, 4000);
  EXPECT_GT(counts[0], counts[1]);
  EXPECT_GT(counts[1], counts[2]);
  EXPECT_GT(counts[2], counts[3]);
  EXPECT_LT(counts[3] * 5, counts[2]);
  // A higher level errs less: it plays the best line more often.
  const std::vector<int> high = Picks(LevelForElo(2200, 11), choice, 4000);
  EXPECT_GT(high[0], counts[0]);
  EXPECT_LT(high[2], counts[2]);
  // One line, or full strength: the best line.
  EXPECT_EQ(PickRootLine(low, Choice({10}), 5), 0);
  EXPECT_EQ(Picks(LevelForElo(FULL_STRENGTH_ELO, 11), choice, 100)[0], 100);
}

}  // namespace
