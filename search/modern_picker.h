// The modern style's move ordering: the table's move, captures that keep
// their material (by victim and capture history), the two killers and the
// counter-move, quiet moves by their histories, and the losing captures
// last; or, for the quiescence search, the captures that keep their
// material alone.
#pragma once

#include "search/modern_state.h"

// Starts handing out the moves of s.positions[ply]; captures_only for a
// quiescence node that is not in check.
void StartPicker(ModernState& s, int ply, Move table_move, bool captures_only);
// The next pseudo-legal move, or 0 when none is left. With in_order the
// quiet moves not handed out yet come in the order generated, not by their
// histories.
Move NextPickedMove(ModernState& s, const Position& position, int ply, bool in_order);
// The history score of quiet move m at ply: its own and its continuations'.
int QuietHistory(const ModernState& s, const Position& position, int ply, Move m);
