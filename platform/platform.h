// The few things that differ between the Linux, Windows and browser programs: the
// millisecond wall clock, processor time, the input-waiting test, the
// start-up of standard input and output, the null device's name, the
// memory hint for big tables, and the file calls that open only regular
// files and replace one file by another in one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Lines the modern mode's input queue holds at once. A native program's
// system brings in only the pages a line's bytes touch, so a thousand cost
// little; the browser's memory is committed whole, so it holds fewer, and
// its worker keeps a line the full queue refuses and offers it again.
#ifdef __EMSCRIPTEN__
constexpr int QUEUED_LINES = 64;
#else
constexpr int QUEUED_LINES = 1024;
#endif

// Wall clock in milliseconds, truncated to a signed 32-bit value.
long WallClockMs();
// Processor time used by the program, in seconds.
double CpuSeconds();
// Non-zero when a line (or end of input) is waiting on standard input.
// from_front_end: the lines come from a front end (the xboard command was
// read); on Linux a file or a pipe fed otherwise never cuts a search short.
int InputWaiting(int from_front_end);
// False when the input test can never see a line on this standard input
// (a Windows pipe that cannot be asked for its byte count). A search that
// has no clock, such as pondering, would then never end, so none is begun.
bool InputCanBePolled();
// The device that discards what is written to it.
extern const char kNullDevice[];
// Ignores the interrupt signal (and, on Linux, the signal of a file grown
// past its size limit, so that the write fails instead) and makes standard
// input and output unbuffered.
void PlatformStartup();
// Asks the system to back a big static table with large memory pages where
// it offers them, which saves address-translation misses on random access.
// Only a hint: the contents stay as they are.
void AdviseLargePages(void* start, size_t bytes);

// The whole 2 MiB pages inside a table, [first, last): the hint works on
// page ranges. Empty (last <= first) when the table holds none.
struct LargePageRange {
  uintptr_t first;
  uintptr_t last;
};
inline LargePageRange WholeLargePages(const void* start, size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t(1) << 21;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(start);
  return {(begin + kLargePage - 1) & ~(kLargePage - 1), (begin + bytes) & ~(kLargePage - 1)};
}

// The processors the program may run on (at least 1).
int ProcessorCount();

// Threads of the program's own (the modern mode's input reader and search
// helpers) and the one kind of lock they share data under.
struct PlatformThread {
  uintptr_t native = 0;
  void (*body)(void*) = nullptr;
  void* argument = nullptr;
};
// Runs body(argument) on a new thread; false when the system refuses one.
// The record must stay in place until JoinThread, or for the process's life
// once detached.
bool StartThread(PlatformThread* thread, void (*body)(void*), void* argument);
void JoinThread(PlatformThread* thread);
// Lets a thread run until the process ends, joined by no one (the input
// reader, which may wait in a read when the program exits): the system
// frees what it holds once it ends or the process does.
void DetachThread(PlatformThread* thread);

// A lock with a signal to wait for: WaitMonitor releases the lock while it
// sleeps and holds it again when it wakes (a wake may come without a notify,
// so callers wait in a loop on their own condition).
struct PlatformMonitor {
  alignas(16) unsigned char storage[128];
};
void InitMonitor(PlatformMonitor* monitor);
void LockMonitor(PlatformMonitor* monitor);
void UnlockMonitor(PlatformMonitor* monitor);
void WaitMonitor(PlatformMonitor* monitor);
void NotifyMonitor(PlatformMonitor* monitor);  // wakes every waiter

// Reads up to `size` bytes of standard input, waiting until there is at
// least one; 0 at the end of input (or when it cannot be read any more).
int ReadStandardInput(char* buffer, int size);
// Whether standard input is a terminal (a console on Windows).
bool StandardInputIsTerminal();
// False where the host hands the program its input lines by calls instead
// (the browser build, whose lines come in the worker's messages): no reader
// thread is started for standard input then.
bool InputFromStandardInput();
// Gives the host's event loop its turn where the program shares its one
// thread with it (the browser build without threads), at most every few
// milliseconds; does nothing elsewhere. The search's poll calls it, so that
// a line sent during a search can arrive.
void LetHostRun();

// The folder the modern mode keeps its files in, made when it is missing:
// $XDG_STATE_HOME/tarn, else ~/.local/state/tarn; %LOCALAPPDATA%\Tarn on
// Windows. Writes the path, without a separator at the end, and returns
// true; false when there is no such folder and none can be made.
bool StateFolder(char* path, size_t size);
extern const char kPathSeparator;

// Why a file was not opened: it cannot be (missing, no permission), or the
// name holds something other than a regular file (a folder, a FIFO, a
// device), which is refused without waiting on it.
enum class FileRefusal { NONE, CANNOT_OPEN, NOT_REGULAR };
// Opens an existing regular file for reading, mode "r" (text) or "rb"; a
// FIFO without a writer or a device is refused at once rather than waited
// on. nullptr when it is not opened, with the reason in *refusal.
FILE* OpenRegularFile(const char* name, const char* mode, FileRefusal* refusal);
// Whether a new file may take the place of `name`: NONE when nothing is
// there or a regular file the program may write; a name it may not write
// or that holds anything else keeps what it holds.
FileRefusal CheckReplaceable(const char* name);
// Creates the regular file `name` for binary writing, emptying a regular
// file of that name; nullptr when that fails or the name holds anything
// else (never waits on it).
FILE* CreateRegularFile(const char* name);
// Opens the regular file `name` for writing text, created when missing and
// emptied, or with `append` written at its end; nullptr when that fails or
// the name holds anything else (a folder, a FIFO, a device), never waiting
// on it.
FILE* OpenRegularTextFile(const char* name, bool append);
// Calls visit(name, context) for each entry of the folder (its name alone,
// "." and ".." left out); false when the folder cannot be read.
bool ListFolder(const char* folder, void (*visit)(const char* name, void* context), void* context);
// The system's number of this process.
long ProcessId();
// Flushes the file's buffers and has the system write its data to the disk.
bool SyncFile(FILE* file);
// Renames the file `from` to `to`, replacing what `to` names in one step,
// and has the rename itself written to the disk.
bool RenameOver(const char* from, const char* to);
