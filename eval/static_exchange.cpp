// Static exchange evaluation of a capture on its to-square.
#include "eval/evaluate.h"

int Position::StaticExchange(Move m) const {
  return piece_value[MoveCaptured(m)];
}
