// The modern mode's xboard command table: protocol version 2 as today's
// front ends speak it, and the engine's own commands, each with what it
// does while the engine thinks, ponders or analyses.
#pragma once

#include "protocol/modern_session.h"

extern const ModernRow XBOARD_TABLE[];
extern const Protocol XBOARD_PROTOCOL;

// The xboard side of "new": the depth limit of "sd" lifted, the clock back
// to the time control's start, no paused search.
void NewXboardGame(Engine& engine);
// Starts the modern clock for the engine's move: the time left, the
// increment, the moves to the end of the session and the move overhead.
void StartXboardClock(Engine& engine);

// The table's settings as at start-up (for tests).
void ResetXboardCommands(Engine& engine);
