// Levels for people: what a playing level (an Elo figure) allows a search
// (a node budget, a depth cap, a number of root lines searched to choose
// from) and the level's choice among those lines, which errs more the lower
// the level. The choice is drawn from the game's seed and the position, so
// a game replays alike for the same seed and differs from game to game.
#pragma once

#include <cstdint>

#include "board/types.h"

struct SearchLimits;

// The lowest level offered and the top one, which is full strength.
constexpr int LOWEST_LEVEL_ELO = 1200;
constexpr int FULL_STRENGTH_ELO = 2300;

// What a level allows one search. Zero-initialised: full strength.
struct StrengthLevel {
  int elo;              // the level; 0 for full strength
  int64_t node_budget;  // nodes a search may visit
  int depth_cap;        // deepest iteration
  int lines;            // root lines searched and chosen among
  // Centipawns behind the best line at which a line's chance of being
  // played halves: the wider, the more the level errs.
  int halving;
  uint64_t seed;  // the game's
};

// The level of an Elo figure (clamped to the offered range) for a game's
// seed; full strength at FULL_STRENGTH_ELO.
StrengthLevel LevelForElo(int elo, uint64_t game_seed);

// A search's limits held to a level: the smaller node limit and depth, at
// least the level's lines, and the level itself for the choice at the end.
void LimitToLevel(SearchLimits& limits, const StrengthLevel& level);

// A game's seed from two varying figures (a clock reading, a game count).
uint64_t LevelSeed(uint64_t a, uint64_t b);

// The root lines of the last complete iteration, best first: each one's
// score, its move and the reply expected.
struct RootChoice {
  static constexpr int MOST = 8;
  int count;
  int scores[MOST];
  Move moves[MOST][2];
};
// Keeps line `rank` (from 0, best first) of an iteration in the choice.
void NoteRootLine(RootChoice& choice, int rank, int score, const Move* line);

// The rank of the line the level plays among the noted ones: a line's
// weight halves with every `halving` centipawns it stands behind the best,
// and one is drawn by the weights from the game's seed and the position's
// key. 0 when the level chooses nothing.
int PickRootLine(const StrengthLevel& level, const RootChoice& choice, uint64_t position_key);
