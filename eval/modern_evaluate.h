// The modern mode's static evaluation: piece-square tables, mobility, king
// safety, passed pawns, pawn structure, piece placement and threats, each
// term a middlegame and an endgame weight blended by the game phase.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "eval/modern_weights.h"

// Centipawns from the side to move's point of view, with the shipped weights.
int ModernEvaluate(const Position& position);
// The same with the given weights (the tuner's).
int ModernEvaluateWith(const Position& position, const ModernWeights& weights);

// The share of the endgame sum that counts, in FULL_SCALE parts, by what
// the side ahead in material (either side when level) could win with: none
// of it without pawns and with a minor piece at most, a quarter without
// pawns and less than a rook ahead, half with bishops of opposite colours
// alone beside the pawns, else all of it.
constexpr int FULL_SCALE = 64;
int EndgameScale(const Position& position);

// The terms of the position, counted as the evaluation weighs them (White's
// positive, Black's negative) into counts (MODERN_WEIGHT_COUNT entries,
// zeroed first); returns the phase (0-MAX_PHASE). White's score is then
// (mg * phase + eg * EndgameScale / FULL_SCALE * (MAX_PHASE - phase)) /
// MAX_PHASE, mg and eg the sums of count times weight, before the bound on
// its size.
int CountModernTerms(const Position& position, int32_t* counts);
