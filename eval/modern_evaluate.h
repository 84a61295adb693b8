// The evaluation of the modern search style: one score for a position.
#pragma once

#include "board/types.h"

// The static score of position in centipawns, for the side to move.
int ModernEvaluate(const Position& position);
