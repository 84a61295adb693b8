// The protocol as today's front ends speak it, switched on by the program's
// --extended option: no prompt once "xboard" has come, the wider feature
// announcement, and the commands "ping", "setboard", "undo", "remove",
// "analyze", "?", "st", "sd", "hint" and the words accepted without effect.
// Without the option none of this is reachable and the engine answers as
// before.
#pragma once

#include "driver/command_loop.h"

extern int extended_mode;       // set by --extended before start-up
extern int post_thinking;       // "post" / "nopost": thinking lines on or off
extern int analyze_mode;        // between "analyze" and "exit"
extern long thinking_start_ms;  // wall clock when the current search began

// Handles a line of the extended protocol. Returns 1 with *ending set when
// the line was taken; 0 when the default command table is to handle it
// (some lines are prepared here first, e.g. "new" and "xboard").
int HandleExtendedLine(const char* line, const char* const* tokens, int count, Ending* ending);

// The loop's step after a handled line in the extended mode: the default
// endings, then the pings that waited, resumed pondering, and analysis.
void FinishExtendedCommand(Ending ending);

// The extended protocol's state as at start-up (extended_mode itself
// stays), for tests that run many sessions in one process.
void ResetExtendedState();

// Writes "pong N" for every ping that waited while the engine was on move.
void AnswerPendingPings();

// The time field of a thinking line: centiseconds since the search began
// (always 0 without the extended mode).
long ThinkingTime();
// Whether thinking lines are written ("nopost" turns them off).
int ThinkingShown();
