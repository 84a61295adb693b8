// The modern mode's static evaluation: piece-square tables, mobility, king
// safety, passed pawns, pawn structure, piece placement and threats, each
// term a middlegame and an endgame weight blended by the game phase.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "eval/modern_pawn_cache.h"
#include "eval/modern_weights.h"

// Centipawns from the side to move's point of view, with the shipped weights.
int ModernEvaluate(const Position& position);
// The same, the pawn structure's terms taken from (or put into) cache.
int ModernEvaluate(const Position& position, ModernPawnCache& cache);
// The same with the given weights (the tuner's).
int ModernEvaluateWith(const Position& position, const ModernWeights& weights);

// The terms of the position, counted as the evaluation weighs them (White's
// positive, Black's negative) into counts (MODERN_WEIGHT_COUNT entries,
// zeroed first); returns the phase (0-MAX_PHASE). White's score is then
// (mg * phase + eg * (MAX_PHASE - phase)) / MAX_PHASE, mg and eg the sums
// of count times weight, before the bound on its size.
int CountModernTerms(const Position& position, int32_t* counts);
