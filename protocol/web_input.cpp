// The browser build's way in: the worker hands each line of its messages to
// tarn_input, which queues it for the session as a reader thread would.
#include <emscripten.h>

#include "protocol/input_queue.h"

// Queues one line (without its newline); 0 while the queue is full, and the
// worker keeps the line to offer it again once the engine has taken some.
extern "C" EMSCRIPTEN_KEEPALIVE int tarn_input(const char* line) { return OfferLine(line) ? 1 : 0; }
