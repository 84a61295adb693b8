// The engine's mode flags: how it plays its game, as the protocol's commands
// set them, and whether its searches can see lines arrive.
#pragma once

#include "search/search_limits.h"

// How the engine plays, as the protocol's commands set it; carried by the
// game (Game::modes), which a new game keeps.
struct PlayModes {
  int ponder_enabled = 0;  // "hard" / "easy": pondering after the engine's move
  int auto_display = 0;    // "autodisplay": the board drawn after each of the engine's moves
  int analyze_mode = 0;    // between "analyze" and "exit": the game's ends are not claimed
  // Deepest iteration of the engine's own searches (its turn, pondering and
  // "testgame"): 19 always; only tests lower it to keep their searches short.
  int search_depth_limit = MAX_ITERATION_DEPTH;
  // The engine's turn was ended by a waiting line: after the line it goes
  // on, on the clock of its first start.
  int search_pending = 0;
};

// Whether a search can see lines arrive at all: when a front end reads the
// output (after "xboard" or "uci", EngineOutput::front_end), or when
// standard input is a terminal. A search fed from a file or a pipe
// otherwise runs to its own end, as in the default mode.
bool InputNoticed(int front_end);
