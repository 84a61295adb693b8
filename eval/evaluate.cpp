// Static evaluation of a position for the side to move.
#include "eval/evaluate.h"

int Position::Evaluate(int, int) const {
  const int total = white_material - black_material;
  return white_to_move ? total : -total;
}
