// The modern mode's input: a thread of its own reads standard input and
// queues its lines, so that the command loop and a running search can look
// at the next line without reading it, however the input arrives (a pipe,
// a console, a file, a Unix pipe under wine), and the search can go on
// while a line that changes nothing is answered.
#pragma once

#include "protocol/command_loop.h"

// Starts the reader thread; once, at start-up. Without it the queue is
// empty for ever but for lines given by QueueLine (tests, fuzzing).
void StartInputReader();

// Whether a line, or the end of input, is queued.
bool LineWaiting();

// Copies the first queued line into `line` (MODERN_LINE_SIZE bytes, its
// trailing blanks removed) without taking it; 0 when the end of input is
// first, or nothing is queued.
int PeekLine(char* line);

// Copies the queued line `index` places behind the first (0: the first);
// 0 when fewer are queued.
int PeekLineAt(int index, char* line);
// Whether the end of input is queued and no line at `index` or after it.
bool EndQueuedAfter(int index);

// Takes the first queued line into `line`, waiting for one; 0 at the end
// of input (which stays queued).
int NextLine(char* line);

// Waits until a line or the end of input is queued, without taking it;
// returns at once when no reader runs (tests and the fuzz targets queue
// their lines themselves).
void WaitForQueuedLine();

// Whether the reader thread runs.
bool InputReaderRunning();

// Drops the first queued line (after PeekLine has shown it).
void DropLine();
// Drops the queued line `index` places behind the first (after PeekLineAt
// has shown it); the lines around it keep their order.
void DropLineAt(int index);

// Queues a line as if it had been read (without its newline), or the end
// of input when `line` is null. For tests and the fuzz targets.
void QueueLine(const char* line);
// Queues a line handed over by the host (the browser build's messages),
// without its newline; a line longer than an entry holds is queued as the
// reader queues it, as OVERLONG_LINE, to be refused whole. False, with
// nothing queued, while the queue is full (the host keeps the line and
// offers it again) or after the end of input.
bool OfferLine(const char* line);
// Empties the queue.
void ResetInputQueue();
