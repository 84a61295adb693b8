// Browser forms of the platform layer (emscripten, in a web worker or under
// Node): the clock from the host's high-resolution timer, the input lines
// handed over by the host's messages instead of standard input, and threads
// where the host shares memory between workers (emscripten's pthreads, in
// platform_posix.cpp's POSIX form), none otherwise. The file calls work on
// emscripten's in-memory file system with the same POSIX calls as on Linux
// (platform_posix.cpp); only syncing and renaming are this form's own.
//
// Without threads the engine shares its one thread with the host's message
// loop: a wait for input and the search's poll give the loop its turn
// (emscripten's Asyncify unwinds the stack to it and rewinds after), so that
// a line sent while the engine thinks still reaches it.
#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN_PTHREADS__
#include <emscripten/threading.h>
#endif

#include "platform/platform.h"

long WallClockMs() {
  // The host's clock in milliseconds since the module started, cut to the
  // signed 32-bit value every reading uses.
  const uint64_t ms = static_cast<uint64_t>(emscripten_get_now());
  return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(ms)));
}

// The host measures no processor time of its own: the wall clock stands in.
double CpuSeconds() { return emscripten_get_now() / 1000.0; }

// The host hands its lines to the input queue itself (protocol/web_input.cpp):
// standard input holds nothing.
int InputWaiting(int) { return 0; }
bool InputCanBePolled() { return true; }
bool InputFromStandardInput() { return false; }
int ReadStandardInput(char*, int) { return 0; }
// Taken as a front end's session: every line is looked at while searching.
bool StandardInputIsTerminal() { return true; }

const char kNullDevice[] = "/dev/null";

void PlatformStartup() {
  setbuf(stdout, nullptr);
  setbuf(stdin, nullptr);
}

// Linear memory has no pages to advise.
void AdviseLargePages(void*, size_t) {}

// No folder for log files: the browser keeps none between sessions.
bool StateFolder(char*, size_t) { return false; }
const char kPathSeparator = '/';

#ifdef __EMSCRIPTEN_PTHREADS__

int ProcessorCount() {
  const int cores = emscripten_num_logical_cores();
  return cores > 0 ? cores : 1;
}

// The engine runs on a thread of its own: the host's loop is never held up.
void LetHostRun() {}

#else  // one thread, shared with the host's message loop

namespace {

// Hands the host's loop its turn until a message arrives (Module.tarnWake,
// which the worker calls after handing over a line) or `ms` milliseconds
// pass; 0 returns at the loop's next turn, without the delay of a timer.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_ASYNC_JS(void, AwaitHost, (int ms), {
  await new Promise(function(resolve) {
    var done = false;
    var finish = function() {
      if (done) return;
      done = true;
      Module.tarnWake = null;
      resolve();
    };
    if (ms > 0) {
      Module.tarnWake = finish;
      setTimeout(finish, ms);
    } else if (typeof setImmediate === 'function') {
      setImmediate(finish);
    } else {
      var channel = new MessageChannel();
      channel.port1.onmessage = finish;
      channel.port2.postMessage(0);
    }
  });
});
// clang-format on

// How often a search gives the host's loop its turn: the longest a "stop"
// waits, against the time the turns take.
constexpr double kHostTurnMs = 25.0;
double last_host_turn = 0;

}  // namespace

int ProcessorCount() { return 1; }

// No second thread: helpers are refused, and the search runs on one.
bool StartThread(PlatformThread*, void (*)(void*), void*) { return false; }
void JoinThread(PlatformThread* thread) { thread->native = 0; }
void DetachThread(PlatformThread* thread) { thread->native = 0; }

// One thread holds no lock against another; a wait lets the host deliver
// the line waited for (the callers wait in a loop on their condition).
void InitMonitor(PlatformMonitor*) {}
void LockMonitor(PlatformMonitor*) {}
void UnlockMonitor(PlatformMonitor*) {}
void WaitMonitor(PlatformMonitor*) {
  AwaitHost(100);
  last_host_turn = emscripten_get_now();
}
void NotifyMonitor(PlatformMonitor*) {}

void LetHostRun() {
  const double now = emscripten_get_now();
  if (now - last_host_turn < kHostTurnMs) return;
  AwaitHost(0);
  last_host_turn = emscripten_get_now();
}

#endif

// Memory is the only disk there is.
bool SyncFile(FILE* file) { return fflush(file) == 0; }
bool RenameOver(const char* from, const char* to) { return rename(from, to) == 0; }
