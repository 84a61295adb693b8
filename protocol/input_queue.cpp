// The modern mode's input queue: a reader thread splits standard input into
// lines of at most MODERN_LINE_SIZE - 1 bytes (a longer line is queued as
// OVERLONG_LINE, whole, never as two lines) and queues them in fixed
// storage; it waits while the queue is full, so nothing is ever dropped.
#include "protocol/input_queue.h"

#include <atomic>
#include <cstring>

#include "platform/platform.h"
#include "protocol/command_table.h"

namespace {

// Room for a front end's burst of lines while a search runs (the
// platform's figure).
constexpr int QUEUE_LINES = QUEUED_LINES;

struct Queue {
  PlatformMonitor monitor;
  bool ready = false;
  char lines[QUEUE_LINES][MODERN_LINE_SIZE];
  int first = 0;
  int count = 0;
  bool ended = false;           // the end of input follows the queued lines
  std::atomic<int> waiting{0};  // count + ended, read by the search without the lock
};

Queue queue;
PlatformThread reader;
bool reader_running = false;

void EnsureMonitor() {
  if (queue.ready) return;
  InitMonitor(&queue.monitor);
  queue.ready = true;
}

void Publish() { queue.waiting.store(queue.count + (queue.ended ? 1 : 0), std::memory_order_release); }

// Queues one line; waits while the queue is full. Called with the lock held.
void PushLocked(const char* text, int length) {
  while (queue.count == QUEUE_LINES) WaitMonitor(&queue.monitor);
  char* slot = queue.lines[(queue.first + queue.count) % QUEUE_LINES];
  std::memcpy(slot, text, size_t(length));
  slot[length] = '\0';
  TrimLine(slot);
  ++queue.count;
  Publish();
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

void EndLocked() {
  queue.ended = true;
  Publish();
  NotifyMonitor(&queue.monitor);
}

void ReadLines(void*) {
  char line[MODERN_LINE_SIZE];
  int length = 0;
  bool overlong = false;  // the line read so far does not fit: its bytes are passed over
  char buffer[4096];
  for (;;) {
    const int got = ReadStandardInput(buffer, int(sizeof buffer));
    LockMonitor(&queue.monitor);
    if (got <= 0) {
      // A last line without its newline is still a line.
      if (overlong) PushLocked(OVERLONG_LINE, int(sizeof OVERLONG_LINE - 1));
      else if (length > 0) PushLocked(line, length);
      EndLocked();
      UnlockMonitor(&queue.monitor);
      return;
    }
    for (int i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        if (overlong) PushLocked(OVERLONG_LINE, int(sizeof OVERLONG_LINE - 1));
        else PushLocked(line, length);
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

void StartInputReader() {
  EnsureMonitor();
  // Where the host hands the lines over itself (OfferLine), they may come
  // at any time, as from a reader.
  if (!InputFromStandardInput()) {
    reader_running = true;
    return;
  }
  reader_running = StartThread(&reader, ReadLines, nullptr);
  // The reader may be waiting in a read when the engine quits: no one
  // joins it, and the process's end ends it.
  if (reader_running) DetachThread(&reader);
  if (!reader_running) {
    // Without a reader no line can arrive: the input is taken as ended.
    LockMonitor(&queue.monitor);
    EndLocked();
    UnlockMonitor(&queue.monitor);
  }
}

bool LineWaiting() { return queue.waiting.load(std::memory_order_acquire) != 0; }

int PeekLine(char* line) {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  const int have = queue.count > 0;
  if (have) std::strcpy(line, queue.lines[queue.first]);
  else line[0] = '\0';
  UnlockMonitor(&queue.monitor);
  return have;
}

int NextLine(char* line) {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  while (queue.count == 0 && !queue.ended) WaitMonitor(&queue.monitor);
  const int have = queue.count > 0;
  if (have) {
    std::strcpy(line, queue.lines[queue.first]);
    queue.first = (queue.first + 1) % QUEUE_LINES;
    --queue.count;
    Publish();
    NotifyMonitor(&queue.monitor);
  } else {
    line[0] = '\0';
  }
  UnlockMonitor(&queue.monitor);
  return have;
}

int PeekLineAt(int index, char* line) {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  const int have = index < queue.count;
  if (have) std::strcpy(line, queue.lines[(queue.first + index) % QUEUE_LINES]);
  else line[0] = '\0';
  UnlockMonitor(&queue.monitor);
  return have;
}

bool EndQueuedAfter(int index) {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  const bool ended = queue.ended && index >= queue.count;
  UnlockMonitor(&queue.monitor);
  return ended;
}

void WaitForQueuedLine() {
  EnsureMonitor();
  // Without a reader no line can come: nothing to wait for.
  if (!reader_running) return;
  LockMonitor(&queue.monitor);
  while (queue.count == 0 && !queue.ended) WaitMonitor(&queue.monitor);
  UnlockMonitor(&queue.monitor);
}

bool InputReaderRunning() { return reader_running; }

void DropLine() {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  if (queue.count > 0) {
    queue.first = (queue.first + 1) % QUEUE_LINES;
    --queue.count;
    Publish();
    NotifyMonitor(&queue.monitor);
  }
  UnlockMonitor(&queue.monitor);
}

void DropLineAt(int index) {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  if (index >= 0 && index < queue.count) {
    // The lines before it move one place back, into its slot.
    for (int i = index; i > 0; --i) {
      std::strcpy(queue.lines[(queue.first + i) % QUEUE_LINES],
                  queue.lines[(queue.first + i - 1) % QUEUE_LINES]);
    }
    queue.first = (queue.first + 1) % QUEUE_LINES;
    --queue.count;
    Publish();
    NotifyMonitor(&queue.monitor);
  }
  UnlockMonitor(&queue.monitor);
}

void QueueLine(const char* line) {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  if (line) {
    const Entry entry = EntryOf(line);
    // Tests queue at most a few lines; a full queue would wait for a reader
    // that is not there, so the line is dropped instead.
    if (queue.count < QUEUE_LINES) PushLocked(entry.text, entry.length);
  } else {
    EndLocked();
  }
  UnlockMonitor(&queue.monitor);
}

bool OfferLine(const char* line) {
  EnsureMonitor();
  const Entry entry = EntryOf(line);
  LockMonitor(&queue.monitor);
  const bool room = !queue.ended && queue.count < QUEUE_LINES;
  if (room) PushLocked(entry.text, entry.length);
  UnlockMonitor(&queue.monitor);
  return room;
}

void ResetInputQueue() {
  EnsureMonitor();
  LockMonitor(&queue.monitor);
  queue.first = queue.count = 0;
  queue.ended = false;
  Publish();
  UnlockMonitor(&queue.monitor);
}
