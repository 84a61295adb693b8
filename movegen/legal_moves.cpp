// GenerateLegalMoves: the pseudo-legal moves in generator order, each kept
// only if the mover's king is safe after making it on a scratch copy.
#include "board/make_move.h"
#include "board/position_copy.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

Move* GenerateLegalMoves(const Position& p, Move* out) {
  Move candidates[1000];
  Move* end = GenerateCaptures(p, candidates);
  end = GenerateQuiets(p, end);
  Position scratch;
  for (const Move* m = candidates; m != end; ++m) {
    CopyPosition(scratch, p);
    MakeMove(scratch, *m);
    if (!MoverInCheck(scratch)) *out++ = *m;
  }
  return out;
}
