// The draw test over a key history: the hundred-ply rule and third
// occurrence.
#include "board/types.h"

int IsDraw(Position& p, const uint64_t* history) {
  const int start = p.repetition_start;
  const int end = p.repetition_end;
  if (end - start > 100) {
    p.repeated = 0;
    return 1;
  }
  // The slot before end is the position itself and the one before that has
  // the other side to move, so the walk starts two plies back.
  int slot = end - 3;
  if (slot < start) {
    p.repeated = 0;
    return 0;
  }
  int found = 0;
  for (; slot >= start; slot -= 2) {
    if (history[slot] == p.hash_key) {
      if (found) return 1;
      found = 1;
    }
  }
  p.repeated = found;
  return 0;
}
