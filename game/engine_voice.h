// How the protocol in use speaks for the engine: its searches' thinking
// lines and root moves, the poll for waiting input, and the form of an
// error message. Each protocol has one voice; the default programs' is
// here, the modern mode's with its protocols.
#pragma once

#include "board/types.h"
#include "search/search_observer.h"

struct EngineVoice {
  void (*thinking)(const ThinkingReport& report);
  // The root move taken up next, numbered from 1; null: not shown.
  void (*root_move)(int depth, Move move, int number);
  // Non-zero when a line waits that ends the search.
  int (*line_waiting)();
  void (*error)(const char* message);
};

// The default programs' voice: their thinking lines, the platform's input
// test, errors as plain lines (as xboard's "tellusererror" once "xboard"
// was read).
extern const EngineVoice DEFAULT_VOICE;

// The voice the engine speaks with from now on (DEFAULT_VOICE at start-up).
void UseEngineVoice(const EngineVoice& voice);
const EngineVoice& CurrentVoice();

// An error in the form xboard reads: "tellusererror" once "xboard" was read,
// a plain line before.
void XboardError(const char* message);
