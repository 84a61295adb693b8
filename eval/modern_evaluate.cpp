// The modern style's evaluation: for now the engine's own full evaluation.
#include "eval/modern_evaluate.h"

int ModernEvaluate(const Position& position) { return position.Evaluate(-INFINITE_SCORE, INFINITE_SCORE); }
