// The default mode's command loop: the line read, its ending
// and what follows it.
#pragma once

#include "protocol/engine.h"

// How a handled line continues the loop.
enum class Ending {
  NEXT,    // drop an interrupted search, prompt again
  RESUME,  // think on an interrupted search, else prompt again
  THINK,   // the engine's turn
};

constexpr int LINE_BUFFER_SIZE = 999;

// Reads one line of at most LINE_BUFFER_SIZE - 1 bytes (a longer line is
// split) and removes its trailing white space. Returns 0 at end of input.
int ReadCommandLine(char* line);

// Removes trailing blanks, tabs, carriage returns, newlines, vertical tabs
// and form feeds.
void TrimLine(char* line);

// Acts on an ending: clears the game's pending search, resumes it or starts thinking.
void FinishCommand(Engine& engine, Ending ending);

// The default mode's loop; returns the exit status when the engine ends.
int CommandLoop(Engine& engine);
