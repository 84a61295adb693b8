// The browser build's way in: the worker hands each line of its messages to
// tarn_input, which queues it for the session as a reader thread would, in
// the queue the session's start named.
#include <emscripten.h>

#include "protocol/input_queue.h"

namespace {

// The queue main made, named once by StartInputReader.
InputQueue* host_queue = nullptr;

}  // namespace

void OfferHostLinesTo(InputQueue* queue) { host_queue = queue; }

// Queues one line (without its newline); 0 while the queue is full, and the
// worker keeps the line to offer it again once the engine has taken some.
extern "C" EMSCRIPTEN_KEEPALIVE int tarn_input(const char* line) {
  return host_queue && OfferLine(*host_queue, line) ? 1 : 0;
}
