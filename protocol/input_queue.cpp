// The modern mode's input queue: a reader thread splits standard input into
// lines of at most MODERN_LINE_SIZE - 1 bytes (a longer line is queued as
// OVERLONG_LINE, whole, never as two lines) and queues them in fixed
// storage; it waits while the queue is full, so nothing is ever dropped.
#include "protocol/input_queue.h"

#include <cstring>

#include "platform/platform.h"
#include "protocol/command_table.h"

namespace {

constexpr int QUEUE_LINES = QUEUED_LINES;

void EnsureMonitor(InputQueue& queue) {
  if (queue.ready) return;
  InitMonitor(&queue.monitor);
  queue.ready = true;
}

void Publish(InputQueue& queue) {
  queue.waiting.store(queue.count + (queue.ended ? 1 : 0), std::memory_order_release);
}

// Queues one line; waits while the queue is full. Called with the lock held.
void PushLocked(InputQueue& queue, const char* text, int length) {
  while (queue.count == QUEUE_LINES) WaitMonitor(&queue.monitor);
  char* slot = queue.lines[(queue.first + queue.count) % QUEUE_LINES];
  std::memcpy(slot, text, size_t(length));
  slot[length] = '\0';
  TrimLine(slot);
  ++queue.count;
  Publish(queue);
  NotifyMonitor(&queue.monitor);
}

// A whole line's entry in the queue: the line itself, or OVERLONG_LINE in
// place of one longer than an entry holds, as the reader queues it.
struct Entry {
  const char* text;
  int length;
};
Entry EntryOf(const char* line) {
  const size_t length = std::strlen(line);
  if (length > MODERN_LINE_SIZE - 1) return {OVERLONG_LINE, int(sizeof OVERLONG_LINE - 1)};
  return {line, int(length)};
}

void EndLocked(InputQueue& queue) {
  queue.ended = true;
  Publish(queue);
  NotifyMonitor(&queue.monitor);
}

void ReadLines(void* argument) {
  InputQueue& queue = *static_cast<InputQueue*>(argument);
  char line[MODERN_LINE_SIZE];
  int length = 0;
  bool overlong = false;  // the line read so far does not fit: its bytes are passed over
  char buffer[4096];
  for (;;) {
    const int got = ReadStandardInput(buffer, int(sizeof buffer));
    LockMonitor(&queue.monitor);
    if (got <= 0) {
      // A last line without its newline is still a line.
      if (overlong) PushLocked(queue, OVERLONG_LINE, int(sizeof OVERLONG_LINE - 1));
      else if (length > 0) PushLocked(queue, line, length);
      EndLocked(queue);
      UnlockMonitor(&queue.monitor);
      return;
    }
    for (int i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (overlong) PushLocked(queue, OVERLONG_LINE, int(sizeof OVERLONG_LINE - 1));
        else PushLocked(queue, line, length);
        length = 0;
        overlong = false;
      } else if (overlong) {
      } else if (length == MODERN_LINE_SIZE - 1) {
        overlong = true;
      } else {
        line[length++] = c;
      }
    }
    UnlockMonitor(&queue.monitor);
  }
}

}  // namespace

void StartInputReader(InputQueue& queue) {
  EnsureMonitor(queue);
  // Where the host hands the lines over itself (OfferLine), they may come
  // at any time, as from a reader.
  if (!InputFromStandardInput()) {
    OfferHostLinesTo(&queue);
    queue.reader_running = true;
    return;
  }
  queue.reader_running = StartThread(&queue.reader, ReadLines, &queue);
  // The reader may be waiting in a read when the engine quits: no one
  // joins it, and the process's end ends it.
  if (queue.reader_running) DetachThread(&queue.reader);
  if (!queue.reader_running) {
    // Without a reader no line can arrive: the input is taken as ended.
    LockMonitor(&queue.monitor);
    EndLocked(queue);
    UnlockMonitor(&queue.monitor);
  }
}

bool LineWaiting(const InputQueue& queue) { return queue.waiting.load(std::memory_order_acquire) != 0; }

int PeekLine(InputQueue& queue, char* line) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  const int have = queue.count > 0;
  if (have) std::strcpy(line, queue.lines[queue.first]);
  else line[0] = '\0';
  UnlockMonitor(&queue.monitor);
  return have;
}

int NextLine(InputQueue& queue, char* line) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  while (queue.count == 0 && !queue.ended) WaitMonitor(&queue.monitor);
  const int have = queue.count > 0;
  if (have) {
    std::strcpy(line, queue.lines[queue.first]);
    queue.first = (queue.first + 1) % QUEUE_LINES;
    --queue.count;
    Publish(queue);
    NotifyMonitor(&queue.monitor);
  } else {
    line[0] = '\0';
  }
  UnlockMonitor(&queue.monitor);
  return have;
}

int PeekLineAt(InputQueue& queue, int index, char* line) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  const int have = index < queue.count;
  if (have) std::strcpy(line, queue.lines[(queue.first + index) % QUEUE_LINES]);
  else line[0] = '\0';
  UnlockMonitor(&queue.monitor);
  return have;
}

bool EndQueuedAfter(InputQueue& queue, int index) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  const bool ended = queue.ended && index >= queue.count;
  UnlockMonitor(&queue.monitor);
  return ended;
}

void WaitForQueuedLine(InputQueue& queue) {
  EnsureMonitor(queue);
  // Without a reader no line can come: nothing to wait for.
  if (!queue.reader_running) return;
  LockMonitor(&queue.monitor);
  while (queue.count == 0 && !queue.ended) WaitMonitor(&queue.monitor);
  UnlockMonitor(&queue.monitor);
}

bool InputReaderRunning(const InputQueue& queue) { return queue.reader_running; }

void DropLine(InputQueue& queue) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  if (queue.count > 0) {
    queue.first = (queue.first + 1) % QUEUE_LINES;
    --queue.count;
    Publish(queue);
    NotifyMonitor(&queue.monitor);
  }
  UnlockMonitor(&queue.monitor);
}

void DropLineAt(InputQueue& queue, int index) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  if (index >= 0 && index < queue.count) {
    // The lines before it move one place back, into its slot.
    for (int i = index; i > 0; --i) {
      std::strcpy(queue.lines[(queue.first + i) % QUEUE_LINES],
                  queue.lines[(queue.first + i - 1) % QUEUE_LINES]);
    }
    queue.first = (queue.first + 1) % QUEUE_LINES;
    --queue.count;
    Publish(queue);
    NotifyMonitor(&queue.monitor);
  }
  UnlockMonitor(&queue.monitor);
}

void QueueLine(InputQueue& queue, const char* line) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  if (line) {
    const Entry entry = EntryOf(line);
    // Tests queue at most a few lines; a full queue would wait for a reader
    // that is not there, so the line is dropped instead.
    if (queue.count < QUEUE_LINES) PushLocked(queue, entry.text, entry.length);
  } else {
    EndLocked(queue);
  }
  UnlockMonitor(&queue.monitor);
}

bool OfferLine(InputQueue& queue, const char* line) {
  EnsureMonitor(queue);
  const Entry entry = EntryOf(line);
  LockMonitor(&queue.monitor);
  const bool room = !queue.ended && queue.count < QUEUE_LINES;
  if (room) PushLocked(queue, entry.text, entry.length);
  UnlockMonitor(&queue.monitor);
  return room;
}

void ResetInputQueue(InputQueue& queue) {
  EnsureMonitor(queue);
  LockMonitor(&queue.monitor);
  queue.first = queue.count = 0;
  queue.ended = false;
  Publish(queue);
  UnlockMonitor(&queue.monitor);
}

#ifndef __EMSCRIPTEN__
// Only the browser build's host hands lines over (protocol/web_input.cpp).
void OfferHostLinesTo(InputQueue*) {}
#endif
