// Test launcher for the Windows program: runs the command line it is given
// with a Windows pipe (CreatePipe) on that program's standard input, as a
// graphical front end does, relays its own standard input into the pipe,
// passes its standard output and error on, and exits with the program's
// exit code. Under wine a Unix pipe on a Windows program's standard input
// cannot be asked for its byte count, which the engine takes for waiting
// input; a pipe made here can.
//
// Usage: winpipe.exe program.exe [arguments...]
#include <windows.h>

#include <cstdio>

namespace {

HANDLE pipe_write = INVALID_HANDLE_VALUE;

// Copies our standard input into the program's pipe until end of input (or
// until the program stops reading), then closes the pipe so that the program
// sees end of input too.
DWORD WINAPI RelayInput(LPVOID) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    DWORD done = 0;
    while (done < got) {
      DWORD put = 0;
      if (!WriteFile(pipe_write, buffer + done, got - done, &put, nullptr)) {
        CloseHandle(pipe_write);
        return 0;
      }
      done += put;
    }
  }
  CloseHandle(pipe_write);
  return 0;
}

// The rest of our own command line after our program name, quoting intact.
char* ProgramCommandLine() {
  char* p = GetCommandLineA();
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = INVALID_HANDLE_VALUE;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return handle;
  if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return handle;
  }
  return copy;
}

}  // namespace

int main() {
  char* command = ProgramCommandLine();
  if (*command == '\0') {
    fprintf(stderr, "usage: winpipe.exe program.exe [arguments...]\n");
    return 2;
  }

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE pipe_read = INVALID_HANDLE_VALUE;
  if (!CreatePipe(&pipe_read, &pipe_write, &inherit, 0)) {
    fprintf(stderr, "winpipe: CreatePipe failed (error %lu)\n", GetLastError());
    return 2;
  }
  // Only the read end goes to the program; our write end must not, or the
  // program would never see end of input.
  SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = pipe_read;
  startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
  startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));

  PROCESS_INFORMATION process;
  ZeroMemory(&process, sizeof process);
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    fprintf(stderr, "winpipe: cannot start %s (error %lu)\n", command, GetLastError());
    return 2;
  }
  CloseHandle(pipe_read);
  CloseHandle(process.hThread);

  HANDLE relay = CreateThread(nullptr, 0, RelayInput, nullptr, 0, nullptr);
  if (relay == nullptr) CloseHandle(pipe_write);

  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  // The relay may still wait on our input; ending the process ends it.
  ExitProcess(code);
}
