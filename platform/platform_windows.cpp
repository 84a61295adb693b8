// Windows forms of the platform layer: the millisecond wall clock from the
// system tick count, processor time, the input-waiting test for a pipe, a
// console or a file, the start-up of the standard streams, the large-page
// hint under wine, the file calls, threads and their lock, and the folder
// for the modern mode's files.
//
// A pipe that cannot be asked for its byte count (a Unix pipe handed to the
// program by wine, where the question fails whether or not a line waits) is
// taken as never holding waiting input: a search on it ends by its clock or
// depth, and the engine does not ponder on it (InputCanBePolled).
// Condition variables came with Windows Vista.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0600
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winternl.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"

long WallClockMs() {
  // The tick count wraps after 49.7 days; every reading is cut to the same
  // signed 32-bit form so that differences survive the wrap.
  return static_cast<long>(static_cast<int32_t>(GetTickCount()));
}

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    return 0.0;
  }
  // FILETIME counts 100-nanosecond units.
  uint64_t k = (static_cast<uint64_t>(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime;
  uint64_t u = (static_cast<uint64_t>(user.dwHighDateTime) << 32) | user.dwLowDateTime;
  return static_cast<double>(k + u) / 1e7;
}

namespace {

// Pipe: a pipe whose byte count can be asked. UnaskablePipe: the question
// fails on it for another reason than a broken pipe.
enum class InputKind { Unknown, Pipe, UnaskablePipe, Console, File };

InputKind input_kind = InputKind::Unknown;
HANDLE input_handle = nullptr;

// The system's own query of a pipe's state, found at start-up where the
// system has it. It tells the byte count that PeekNamedPipe tells, in one
// request where PeekNamedPipe takes two under wine, whose every pipe request
// is a round trip to its server; the search asks at every poll.
typedef NTSTATUS(NTAPI* QueryFileFunction)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
QueryFileFunction query_file = nullptr;

// A pipe's state as the query gives it: connected, with nothing to read.
constexpr ULONG kPipeConnected = 3;

// A function that the system's ntdll exports under the name, or null.
template <class Function>
Function NtdllExport(const char* name) {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  FARPROC found = ntdll ? GetProcAddress(ntdll, name) : nullptr;
  // Through the generic function type, which converts to any other.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

void FindPipeQuery() { query_file = NtdllExport<QueryFileFunction>("NtQueryInformationFile"); }

// True when the pipe is connected and holds no byte: the one answer of the
// query that settles the poll alone. Bytes waiting, a closed or broken pipe
// and a failed query are all left to PeekNamedPipe, which answers them as
// it always has.
bool PipeConnectedAndEmpty() {
  if (!query_file) return false;
  IO_STATUS_BLOCK status;
  FILE_PIPE_LOCAL_INFORMATION info;
  if (!NT_SUCCESS(query_file(input_handle, &status, &info, sizeof info, FilePipeLocalInformation))) {
    return false;
  }
  return info.ReadDataAvailable == 0 && info.NamedPipeState == kPipeConnected;
}

void ClassifyInput() {
  input_handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (GetFileType(input_handle) == FILE_TYPE_DISK) {
    // A file holds no interruption: asking it as a pipe always fails,
    // which would end every search at its first poll.
    input_kind = InputKind::File;
  } else if (!GetConsoleMode(input_handle, &mode)) {
    input_kind = InputKind::Pipe;
    FindPipeQuery();
  } else {
    input_kind = InputKind::Console;
    // No window-size or mouse events; they would count as waiting input.
    SetConsoleMode(input_handle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
    FlushConsoleInputBuffer(input_handle);
  }
}

// The other end of the pipe has gone: the end of input is waiting.
bool PipeIsBroken(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED; }

}  // namespace

namespace {

// The question itself, put to the system.
int AskInputWaiting() {
  DWORD count = 0;
  switch (input_kind) {
    case InputKind::Pipe:
      if (PipeConnectedAndEmpty()) return 0;
      if (!PeekNamedPipe(input_handle, nullptr, 0, nullptr, &count, nullptr)) {
        if (PipeIsBroken(GetLastError())) return 1;
        // Answering 1 here would end every search at its first poll, and
        // the loop would then wait for a line that may never come.
        input_kind = InputKind::UnaskablePipe;
        return 0;
      }
      return count > INT_MAX ? INT_MAX : static_cast<int>(count);
    case InputKind::Console:
      if (!GetNumberOfConsoleInputEvents(input_handle, &count)) return 0;
      if (count < 2) return 0;
      return count > INT_MAX ? INT_MAX : static_cast<int>(count);
    default:
      return 0;
  }
}

// Until a game's speed is known the search polls every few hundred nodes,
// thousands of times a second, and each question costs wine a round trip
// to its server (tens of microseconds). An answer that nothing waits is
// therefore kept for a millisecond, the unit of the engine's clock, before
// the system is asked again; any other answer is never kept. Counted on the
// performance counter, whose reading costs no system request; without one
// every poll asks.
LONGLONG counts_per_ms = -1;  // -1: not yet found; 0: no counter
LONGLONG nothing_waiting_at = 0;
bool nothing_waiting = false;

LONGLONG CounterNow() {
  LARGE_INTEGER now;
  return QueryPerformanceCounter(&now) ? now.QuadPart : 0;
}

}  // namespace

// Every kind of input is asked, whoever feeds it.
int InputWaiting(int) {
  if (input_kind == InputKind::Unknown) ClassifyInput();
  if (counts_per_ms < 0) {
    LARGE_INTEGER frequency;
    counts_per_ms = QueryPerformanceFrequency(&frequency) ? frequency.QuadPart / 1000 : 0;
  }
  if (nothing_waiting && counts_per_ms > 0) {
    const LONGLONG since = CounterNow() - nothing_waiting_at;
    if (since >= 0 && since < counts_per_ms) return 0;
  }
  const int waiting = AskInputWaiting();
  nothing_waiting = waiting == 0;
  if (nothing_waiting && counts_per_ms > 0) nothing_waiting_at = CounterNow();
  return waiting;
}

bool InputCanBePolled() {
  if (input_kind == InputKind::Unknown) ClassifyInput();
  // Ask a pipe once now, so that the answer holds before the first search
  // has polled it.
  if (input_kind == InputKind::Pipe) InputWaiting(1);
  return input_kind != InputKind::UnaskablePipe;
}

const char kNullDevice[] = "NUL";

void PlatformStartup() {
  signal(SIGINT, SIG_IGN);
  // In text mode a byte 0x1a (Ctrl-Z) from a pipe or a file would end the
  // input, where the Linux programs read it as an ordinary byte; the
  // command loop removes carriage returns itself. A console keeps text
  // mode, so that Ctrl-Z still ends typed input there.
  if (GetFileType(GetStdHandle(STD_INPUT_HANDLE)) != FILE_TYPE_CHAR) {
    _setmode(_fileno(stdin), _O_BINARY);
  }
  setbuf(stdout, nullptr);
  setbuf(stdin, nullptr);
}

namespace {

// True when the program runs under wine on a Linux system: wine's ntdll
// names its host, which Windows's own ntdll has no export for.
bool RunsUnderWineOnLinux() {
  typedef void(CDECL * HostVersionFunction)(const char**, const char**);
  const HostVersionFunction host_version = NtdllExport<HostVersionFunction>("wine_get_host_version");
  if (!host_version) return false;
  const char* system = nullptr;
  const char* release = nullptr;
  host_version(&system, &release);
  return system && std::strcmp(system, "Linux") == 0;
}

}  // namespace

// Large pages need a privilege that a console program does not normally
// hold. Under wine on Linux the program is a Linux process whose memory
// the Linux system backs with large pages when asked, as the Linux
// programs ask, and wine does not pass the question on: the program asks
// the Linux system itself (madvise, MADV_HUGEPAGE), through the 32-bit
// system-call gate, which a Linux system offers every 32-bit process. The
// answer is not needed: it is only a hint.
void AdviseLargePages(void* start, size_t bytes) {
#if defined(__i386__)
  static const bool on_linux = RunsUnderWineOnLinux();
  if (!on_linux) return;
  const LargePageRange pages = WholeLargePages(start, bytes);
  if (pages.last <= pages.first) return;
  constexpr long kLinuxMadvise = 219;   // the i386 system-call number
  constexpr long kHugePageAdvice = 14;  // MADV_HUGEPAGE
  long result;
  asm volatile("int $0x80"
               : "=a"(result)
               : "a"(kLinuxMadvise), "b"(pages.first), "c"(pages.last - pages.first), "d"(kHugePageAdvice)
               : "memory");
  (void)result;
#else
  (void)start;
  (void)bytes;
#endif
}

namespace {

// The system calls a thread's entry with the 4-byte stack alignment of the
// 32-bit Windows convention; the SSE2 copy of the engine takes 16 bytes for
// granted, so the entry realigns it first.
__attribute__((force_align_arg_pointer)) DWORD WINAPI ThreadStart(LPVOID record) {
  PlatformThread* thread = static_cast<PlatformThread*>(record);
  thread->body(thread->argument);
  return 0;
}

struct WindowsMonitor {
  CRITICAL_SECTION lock;
  CONDITION_VARIABLE signal;
};
static_assert(sizeof(WindowsMonitor) <= sizeof(PlatformMonitor::storage), "monitor storage too small");

WindowsMonitor* Native(PlatformMonitor* monitor) {
  return reinterpret_cast<WindowsMonitor*>(monitor->storage);
}

}  // namespace

int ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? int(info.dwNumberOfProcessors) : 1;
}

bool StartThread(PlatformThread* thread, void (*body)(void*), void* argument) {
  thread->body = body;
  thread->argument = argument;
  HANDLE handle = CreateThread(nullptr, 0, ThreadStart, thread, 0, nullptr);
  if (!handle) return false;
  thread->native = reinterpret_cast<uintptr_t>(handle);
  return true;
}

void JoinThread(PlatformThread* thread) {
  HANDLE handle = reinterpret_cast<HANDLE>(thread->native);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  thread->native = 0;
}

void DetachThread(PlatformThread* thread) {
  CloseHandle(reinterpret_cast<HANDLE>(thread->native));
  thread->native = 0;
}

void InitMonitor(PlatformMonitor* monitor) {
  WindowsMonitor* m = new (monitor->storage) WindowsMonitor;
  InitializeCriticalSection(&m->lock);
  InitializeConditionVariable(&m->signal);
}
void LockMonitor(PlatformMonitor* monitor) { EnterCriticalSection(&Native(monitor)->lock); }
void UnlockMonitor(PlatformMonitor* monitor) { LeaveCriticalSection(&Native(monitor)->lock); }
void WaitMonitor(PlatformMonitor* monitor) {
  SleepConditionVariableCS(&Native(monitor)->signal, &Native(monitor)->lock, INFINITE);
}
void NotifyMonitor(PlatformMonitor* monitor) { WakeAllConditionVariable(&Native(monitor)->signal); }

int ReadStandardInput(char* buffer, int size) {
  DWORD got = 0;
  // A broken pipe, a closed console and every other failure end the input.
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return static_cast<int>(got);
}

bool StandardInputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool InputFromStandardInput() { return true; }
// The engine never shares its thread with an event loop here.
void LetHostRun() {}

const char kPathSeparator = '\\';

bool StateFolder(char* path, size_t size) {
  const char* local = std::getenv("LOCALAPPDATA");
  if (!local || !local[0]) return false;
  const int length = std::snprintf(path, size, "%s\\Tarn", local);
  if (length <= 0 || static_cast<size_t>(length) >= size) return false;
  if (!CreateDirectoryA(path, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// A stream on an opened handle (which it then owns); nullptr, with the
// handle closed, when that fails.
FILE* StreamOf(HANDLE handle, int flags, const char* mode) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(fd, mode);
  if (!file) _close(fd);
  return file;
}

bool IsFolder(const char* name) {
  const DWORD attributes = GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A disk file, rather than a console, a device or a pipe (a FIFO under wine).
bool IsDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

}  // namespace

FILE* OpenRegularFile(const char* name, const char* mode, FileRefusal* refusal) {
  // Opening does not wait on a pipe or a device; reading from one would.
  HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *refusal = IsFolder(name) ? FileRefusal::NOT_REGULAR : FileRefusal::CANNOT_OPEN;
    return nullptr;
  }
  if (!IsDiskFile(handle)) {
    CloseHandle(handle);
    *refusal = FileRefusal::NOT_REGULAR;
    return nullptr;
  }
  const int text = std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT;
  FILE* file = StreamOf(handle, _O_RDONLY | text, mode);
  *refusal = file ? FileRefusal::NONE : FileRefusal::CANNOT_OPEN;
  return file;
}

FileRefusal CheckReplaceable(const char* name) {
  if (IsFolder(name)) return FileRefusal::NOT_REGULAR;
  // Asked for no access, the system opens what is there only to look at it.
  HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FileRefusal::NONE;
  const bool disk = IsDiskFile(handle);
  CloseHandle(handle);
  if (!disk) return FileRefusal::NOT_REGULAR;
  const DWORD attributes = GetFileAttributesA(name);
  const bool read_only = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
  return read_only ? FileRefusal::CANNOT_OPEN : FileRefusal::NONE;
}

FILE* CreateRegularFile(const char* name) {
  HANDLE handle = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!IsDiskFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return StreamOf(handle, _O_WRONLY | _O_BINARY, "wb");
}

FILE* OpenRegularTextFile(const char* name, bool append) {
  // Shared as the C library shares a file, so that a person can read it.
  HANDLE handle =
      CreateFileA(name, append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (!IsDiskFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return StreamOf(handle, _O_WRONLY | _O_TEXT | (append ? _O_APPEND : 0), append ? "at" : "wt");
}

bool ListFolder(const char* folder, void (*visit)(const char* name, void* context), void* context) {
  char pattern[MAX_PATH + 4];
  const int length = std::snprintf(pattern, sizeof pattern, "%s\\*", folder);
  if (length <= 0 || size_t(length) >= sizeof pattern) return false;
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    if (std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0)
      visit(entry.cFileName, context);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return true;
}

long ProcessId() { return long(GetCurrentProcessId()); }

bool SyncFile(FILE* file) {
  if (fflush(file) != 0) return false;
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
}

bool RenameOver(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
