// The levels' figures and the level's choice among the root lines.
#include "search/strength_level.h"

#include <cmath>

#include "search/search_limits.h"

namespace {

// What a level allows at each of a few Elo figures; between two rows the
// node budget grows geometrically and the other figures in a straight line.
// Calibrated by matches against a reference engine's own levels at 10 s +
// 0.1 s (doc/strength.md).
struct LevelRow {
  int elo;
  int64_t node_budget;
  int depth_cap;
  int lines;
  int halving;
};
constexpr LevelRow LEVEL_ROWS[] = {
    // elo   nodes    depth lines halving
    {1200, 1800, 4, 5, 52},     //
    {1500, 8000, 6, 4, 35},     //
    {1800, 50000, 9, 3, 19},    //
    {2000, 90000, 11, 2, 16},   //
    {2300, 1500000, 24, 1, 4},  // full strength: no limit applies
};
constexpr int ROW_COUNT = int(sizeof LEVEL_ROWS / sizeof LEVEL_ROWS[0]);
static_assert(LEVEL_ROWS[0].elo == LOWEST_LEVEL_ELO, "the first row is the lowest level");
static_assert(LEVEL_ROWS[ROW_COUNT - 1].elo == FULL_STRENGTH_ELO, "the last row is full strength");

int Between(int low, int high, int part, int whole) { return low + (high - low) * part / whole; }

// low * (high / low) ^ (part / whole), to the nearest node.
int64_t GeometricBetween(int64_t low, int64_t high, int part, int whole) {
  return int64_t(std::llround(double(low) * std::pow(double(high) / double(low), double(part) / whole)));
}

uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// 2^(-behind / halving) in 1/65536ths, halving at each step and in a
// straight line between two.
uint64_t Weight(int behind, int halving) {
  const int halvings = behind / halving;
  if (halvings >= 20) return 0;
  const uint64_t whole = uint64_t(1) << (20 - halvings);
  const int rest = behind % halving;
  return whole - whole * uint64_t(rest) / uint64_t(2 * halving);
}

}  // namespace

StrengthLevel LevelForElo(int elo, uint64_t game_seed) {
  StrengthLevel level = {};
  if (elo >= FULL_STRENGTH_ELO) return level;
  if (elo < LOWEST_LEVEL_ELO) elo = LOWEST_LEVEL_ELO;
  int row = 0;
  while (LEVEL_ROWS[row + 1].elo <= elo) ++row;
  const LevelRow& a = LEVEL_ROWS[row];
  const LevelRow& b = LEVEL_ROWS[row + 1];
  const int part = elo - a.elo, whole = b.elo - a.elo;
  level.elo = elo;
  level.node_budget = GeometricBetween(a.node_budget, b.node_budget, part, whole);
  level.depth_cap = Between(a.depth_cap, b.depth_cap, part, whole);
  level.lines = Between(a.lines, b.lines, part, whole);
  level.halving = Between(a.halving, b.halving, part, whole);
  if (level.halving < 1) level.halving = 1;
  level.seed = game_seed;
  return level;
}

void LimitToLevel(SearchLimits& limits, const StrengthLevel& level) {
  if (level.elo == 0) return;
  limits.level = level;
  if (limits.node_limit <= 0 || limits.node_limit > level.node_budget) limits.node_limit = level.node_budget;
  if (limits.max_depth > level.depth_cap) limits.max_depth = level.depth_cap;
  if (limits.multi_pv < level.lines) limits.multi_pv = level.lines;
}

uint64_t LevelSeed(uint64_t a, uint64_t b) { return Mix(Mix(a) ^ b); }

void NoteRootLine(RootChoice& choice, int rank, int score, const Move* line) {
  if (rank >= RootChoice::MOST) return;
  choice.scores[rank] = score;
  choice.moves[rank][0] = line[0];
  choice.moves[rank][1] = line[0] != 0 ? line[1] : 0;
  choice.count = rank + 1;
}

int PickRootLine(const StrengthLevel& level, const RootChoice& choice, uint64_t position_key) {
  int count = choice.count < level.lines ? choice.count : level.lines;
  if (level.elo == 0 || count <= 1) return 0;
  uint64_t weights[RootChoice::MOST];
  uint64_t total = 0;
  for (int i = 0; i < count; ++i) {
    const int behind = choice.scores[0] - choice.scores[i];
    weights[i] = choice.moves[i][0] != 0 ? Weight(behind < 0 ? 0 : behind, level.halving) : 0;
    total += weights[i];
  }
  if (total == 0) return 0;
  uint64_t draw = Mix(level.seed ^ Mix(position_key)) % total;
  for (int i = 0; i < count; ++i) {
    if (draw < weights[i]) return i;
    draw -= weights[i];
  }
  return 0;
}
