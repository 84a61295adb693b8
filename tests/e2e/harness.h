// End-to-end harness: starts a built engine program in a fresh temporary
// working directory, feeds it a scripted session over a pipe and returns
// everything it wrote, its exit status and the files it left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

enum class Program { Tarn64, Tarn32, TarnWin };

// Name used in test names: "tarn64", "tarn32", "tarnwin".
const char* ProgramName(Program program);

// Shown by GoogleTest (and in CTest's test names) for a parameter.
inline void PrintTo(Program program, std::ostream* out) { *out << ProgramName(program); }

// Parameter-name generator for INSTANTIATE_TEST_SUITE_P, so that test names
// end in "/tarn64", "/tarn32" or "/tarnwin".
inline std::string ProgramParamName(const ::testing::TestParamInfo<Program>& info) {
  return ProgramName(info.param);
}

// One step of a session. Before `text` is written the harness waits
// `wait_ms` milliseconds and then, if `wait_for` is not empty, until the
// output written so far (after the previous wait_for match) contains it.
// A step with a `signal` sends it to the program (its process group)
// instead of writing.
struct Step {
  std::string text;
  int wait_ms = 0;
  std::string wait_for;
  int signal = 0;
};

struct Session {
  std::vector<Step> steps;
  // Command-line arguments given to the program after its name.
  std::vector<std::string> arguments;
  // Files put into the working directory before the program starts.
  std::map<std::string, std::string> files;
  // FIFOs made there (with no other end open).
  std::vector<std::string> fifos;
  // When not 0: the largest file the program may write, in bytes
  // (RLIMIT_FSIZE).
  long long file_size_limit = 0;
  // After the last step: close standard input (end of input) or leave it
  // open until the program exits by itself.
  bool close_input = true;
  int timeout_ms = 30000;  // the program is killed after this
  // When not empty: the name of one of `files`, opened as the program's
  // standard input instead of the pipe (the steps are then not written).
  // tarnwin then runs without the pipe launcher, on the file itself.
  std::string stdin_file;
  // tarnwin only: through the launcher winpipe.exe (a Windows pipe, as a
  // Windows front end gives) or, when false, on the harness's Unix pipe
  // itself, as a Linux front end starting "wine tarnwin.exe" gives it.
  bool windows_pipe = true;
  // Started under the name "tarn" (tarn.exe): the modern mode without an
  // option. The Linux programs then keep their files in the session's
  // "state/tarn/" folder (XDG_STATE_HOME is the session's "state").
  bool as_tarn = false;
};

struct Result {
  std::string output;  // standard output, "\r\n" turned into "\n"
  // Exit code; 128 + the signal's number when a signal ended the program;
  // -1 when it could not be started or was not reaped.
  int exit_status = -1;
  int term_signal = 0;  // the signal that ended it, 0 if it exited
  bool timed_out = false;
  bool wait_failed = false;  // a wait_for text never appeared
  // Every regular file left in the working directory, by its path from there.
  std::map<std::string, std::string> files;
  std::string error_output;  // standard error (wine's own messages included)
};

// A text file's content with "\r\n" turned into "\n": the Windows program
// writes its text files ("log.txt", "error.txt") with Windows line ends.
std::string WithUnixNewlines(const std::string& text);
// The modern mode's game log of one session, "state/tarn/log-<start>-<pid>.txt"
// among the files it left: "(no log)" or "(two logs)" where there is not one.
std::string ModernGameLog(const Result& result);

// Convenience: a session that writes `input` at once, then ends the input.
Session Script(const std::string& input);

// Whether the build tests this program at all (the sanitizer build, for
// one, tests tarn64 alone). A test of a program left out is skipped.
bool ProgramSelected(Program program);

// Whether the program was built and can run; when it is missing the test is
// skipped, or fails under CI (CI=true in the environment).
bool ProgramAvailable(Program program, std::string* why);

Result RunSession(Program program, const Session& session);

// Skips (or under CI fails) the current test when the program is missing.
#define REQUIRE_PROGRAM(program)                                              \
  do {                                                                        \
    std::string why_;                                                         \
    if (!ProgramSelected(program)) {                                          \
      GTEST_SKIP() << ProgramName(program) << " is not tested in this build"; \
    }                                                                         \
    if (!ProgramAvailable(program, &why_)) {                                  \
      if (getenv("CI") && std::string(getenv("CI")) == "true") {              \
        FAIL() << why_;                                                       \
      }                                                                       \
      GTEST_SKIP() << why_;                                                   \
    }                                                                         \
  } while (0)

// All three programs, for INSTANTIATE_TEST_SUITE_P.
#define ALL_PROGRAMS ::testing::Values(Program::Tarn64, Program::Tarn32, Program::TarnWin)
