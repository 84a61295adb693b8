// The default mode's command table: every command word of the engine under
// its own name, matched in the table's order as exact lines or by their
// first letters, each with the way it ends the loop's step.
#pragma once

#include "protocol/command_loop.h"
#include "protocol/engine.h"

// Handles one command line of the default mode; a "quit" sets the
// engine's quit_requested.
Ending HandleLine(Engine& engine, const char* line);
