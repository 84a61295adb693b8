// The modern mode's input: a thread of its own reads standard input and
// queues its lines, so that the command loop and a running search can look
// at the next line without reading it, however the input arrives (a pipe,
// a console, a file, a Unix pipe under wine), and the search can go on
// while a line that changes nothing is answered.
#pragma once

#include <atomic>

#include "platform/platform.h"
#include "protocol/command_loop.h"
#include "protocol/command_table.h"

// The queue and its reader: lines in fixed storage (room for a front end's
// burst of lines while a search runs, the platform's figure), the end of
// input after them, and the count the search reads without the lock. Made
// once by main (it is large) and handed to the modern mode's loop.
struct InputQueue {
  InputQueue() = default;
  InputQueue(const InputQueue&) = delete;
  InputQueue& operator=(const InputQueue&) = delete;

  PlatformMonitor monitor = {};
  bool ready = false;
  char lines[QUEUED_LINES][MODERN_LINE_SIZE];
  int first = 0;
  int count = 0;
  bool ended = false;           // the end of input follows the queued lines
  std::atomic<int> waiting{0};  // count + ended, read by the search without the lock
  PlatformThread reader;
  bool reader_running = false;
};

// Starts the reader thread of the queue; once, at start-up. Without it the
// queue is empty for ever but for lines given by QueueLine (tests,
// fuzzing). In the browser build the host's lines go to this queue.
void StartInputReader(InputQueue& queue);

// Whether a line, or the end of input, is queued.
bool LineWaiting(const InputQueue& queue);

// Copies the first queued line into `line` (MODERN_LINE_SIZE bytes, its
// trailing blanks removed) without taking it; 0 when the end of input is
// first, or nothing is queued.
int PeekLine(InputQueue& queue, char* line);

// Copies the queued line `index` places behind the first (0: the first);
// 0 when fewer are queued.
int PeekLineAt(InputQueue& queue, int index, char* line);
// Whether the end of input is queued and no line at `index` or after it.
bool EndQueuedAfter(InputQueue& queue, int index);

// Takes the first queued line into `line`, waiting for one; 0 at the end
// of input (which stays queued).
int NextLine(InputQueue& queue, char* line);

// Waits until a line or the end of input is queued, without taking it;
// returns at once when no reader runs (tests and the fuzz targets queue
// their lines themselves).
void WaitForQueuedLine(InputQueue& queue);

// Whether the reader thread runs.
bool InputReaderRunning(const InputQueue& queue);

// Drops the first queued line (after PeekLine has shown it).
void DropLine(InputQueue& queue);
// Drops the queued line `index` places behind the first (after PeekLineAt
// has shown it); the lines around it keep their order.
void DropLineAt(InputQueue& queue, int index);

// Queues a line as if it had been read (without its newline), or the end
// of input when `line` is null. For tests and the fuzz targets.
void QueueLine(InputQueue& queue, const char* line);
// Queues a line handed over by the host (the browser build's messages),
// without its newline; a line longer than an entry holds is queued as the
// reader queues it, as OVERLONG_LINE, to be refused whole. False, with
// nothing queued, while the queue is full (the host keeps the line and
// offers it again) or after the end of input.
bool OfferLine(InputQueue& queue, const char* line);
// Empties the queue.
void ResetInputQueue(InputQueue& queue);

// The browser build: the queue the host's lines are offered to from now on
// (protocol/web_input.cpp).
void OfferHostLinesTo(InputQueue* queue);
