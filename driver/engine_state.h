// Driver mode flags read across the engine.
#pragma once

extern int xboard_mode;
extern int ponder_enabled;
extern int auto_display;
extern int search_pending;
extern int quit_requested;
