// Driver mode flags read across the engine.
#pragma once

extern int xboard_mode;
extern int ponder_enabled;
extern int auto_display;
extern int search_pending;
extern int quit_requested;
// Deepest iteration of the engine's own searches (its turn, pondering and
// "testgame"): 19 always; only tests lower it to keep their searches short.
extern int search_depth_limit;
