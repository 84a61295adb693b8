// The engine's mode flags and search state read across the game and the
// protocols.
#pragma once

// A program reads the output, not a person ("xboard", "uci"): replies in
// the forms a front end parses, no reports meant for a person.
extern int front_end;
extern int ponder_enabled;
extern int auto_display;
extern int search_pending;
// Deepest iteration of the engine's own searches (its turn, pondering and
// "testgame"): 19 always; only tests lower it to keep their searches short.
extern int search_depth_limit;
extern int analyze_mode;  // between "analyze" and "exit"
// Whether a search can see lines arrive at all: after "xboard" (or "uci"),
// or when standard input is a terminal. A search fed from a file or a pipe
// otherwise runs to its own end, as in the default mode.
bool InputNoticed();
