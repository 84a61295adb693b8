// End-to-end harness: runs one engine program per session in a fresh
// temporary directory with pipes on its standard streams, writes the
// session's steps with their waits, and collects what it wrote, its exit
// status and the files it left. tarnwin runs under wine through the pipe
// launcher winpipe.exe.
//
// The program paths come from the build (compile definitions) and can be
// overridden from the environment: TARN64_EXE, TARN32_EXE, TARNWIN_EXE,
// WINPIPE_EXE, WINE_EXE, TARN_E2E_WINEPREFIX.
#include "tests/e2e/harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>

#ifndef TARN64_EXE
#define TARN64_EXE ""
#endif
#ifndef TARN32_EXE
#define TARN32_EXE ""
#endif
#ifndef TARNWIN_EXE
#define TARNWIN_EXE ""
#endif
#ifndef WINPIPE_EXE
#define WINPIPE_EXE ""
#endif
#ifndef WINE_EXE
#define WINE_EXE ""
#endif
#ifndef WINESERVER_EXE
#define WINESERVER_EXE ""
#endif
#ifndef WINEBOOT_EXE
#define WINEBOOT_EXE ""
#endif
#ifndef TARN_WINEPREFIX
#define TARN_WINEPREFIX ""
#endif
#ifndef TARN_E2E_PROGRAMS
#define TARN_E2E_PROGRAMS "tarn64,tarn32,tarnwin"
#endif

namespace {

std::string Setting(const char* name, const char* built_in) {
  const char* value = getenv(name);
  return value && *value ? value : built_in;
}

std::string ProgramPath(Program program) {
  switch (program) {
    case Program::Tarn64:
      return Setting("TARN64_EXE", TARN64_EXE);
    case Program::Tarn32:
      return Setting("TARN32_EXE", TARN32_EXE);
    case Program::TarnWin:
      return Setting("TARNWIN_EXE", TARNWIN_EXE);
  }
  return "";
}

std::string WinePath() { return Setting("WINE_EXE", WINE_EXE); }
std::string WinePipePath() { return Setting("WINPIPE_EXE", WINPIPE_EXE); }
std::string WinePrefix() { return Setting("TARN_E2E_WINEPREFIX", TARN_WINEPREFIX); }

bool IsFile(const std::string& path) {
  struct stat info;
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExecutable(const std::string& path) { return IsFile(path) && access(path.c_str(), X_OK) == 0; }

long long NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Windows form of an absolute Unix path: wine maps drive Z: to the root.
std::string WindowsPath(const std::string& unix_path) {
  std::string path = "Z:";
  for (char c : unix_path) path += c == '/' ? '\\' : c;
  return path;
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = fwrite(content.data(), 1, content.size(), file) == content.size();
  return fclose(file) == 0 && ok;
}

// In a forked child: becomes the program argv names; exits with 127 if it
// cannot.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// Runs a helper command to its end with wine's environment, output
// discarded; gives its exit status or -1.
int RunQuietly(const std::vector<std::string>& argv, int timeout_ms) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) {
      dup2(null_fd, 0);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
    }
    Exec(argv);
  }
  long long deadline = NowMs() + timeout_ms;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 && errno != EINTR) return -1;
    if (NowMs() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(10000);
  }
}

void SetWineEnvironment() {
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEPREFIX", WinePrefix().c_str(), 1);
  // No Mono or Gecko installer prompts while the prefix is made.
  setenv("WINEDLLOVERRIDES", "mscoree=d;mshtml=d", 1);
}

// Makes the wine prefix on first use (under a lock, since test processes
// run in parallel) and keeps one wine server running for a while, so that
// no session pays wine's start-up.
bool PrepareWine(std::string* why) {
  static int prepared = 0;  // 1 ready, -1 failed
  static std::string failure;
  if (prepared == 0) {
    std::string prefix = WinePrefix();
    SetWineEnvironment();
    std::string lock_path = prefix + ".lock";
    int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0) flock(lock, LOCK_EX);
    std::string wine = WinePath();
    std::string dir = wine.substr(0, wine.rfind('/') + 1);
    std::string wineboot = Setting("WINEBOOT_EXE", WINEBOOT_EXE);
    if (wineboot.empty()) wineboot = dir + "wineboot";
    std::string wineserver = Setting("WINESERVER_EXE", WINESERVER_EXE);
    if (wineserver.empty()) wineserver = dir + "wineserver";
    // The registry files appear only when the server exits, so a marker of
    // our own tells a finished prefix.
    std::string marker = prefix + "/tarn-prefix-ready";
    if (!IsFile(marker)) {
      if (RunQuietly({wineboot, "--init"}, 300000) != 0 || !WriteWholeFile(marker, "")) {
        failure = "wine cannot make its prefix " + prefix + " (" + wineboot + " --init failed)";
      }
    }
    if (failure.empty() && RunQuietly({wineserver, "-p60"}, 60000) == 0) {
      // A new server: its helper processes start with the first program
      // and keep that program's standard streams, so start them here on
      // /dev/null rather than in a session, whose output would never end.
      RunQuietly({wineboot}, 120000);
    }
    if (lock >= 0) close(lock);
    prepared = failure.empty() ? 1 : -1;
  }
  if (prepared < 0 && why) *why = failure;
  return prepared > 0;
}

// Appends a chunk of output, turning "\r\n" into "\n"; a '\r' at the end of
// a chunk waits for the next one.
void AppendOutput(std::string& out, bool& held_cr, const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    char c = data[i];
    if (held_cr) {
      held_cr = false;
      if (c != '\n') out += '\r';
    }
    if (c == '\r') {
      held_cr = true;
    } else {
      out += c;
    }
  }
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

std::string ReadWholeFile(const std::string& path) {
  std::string content;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return content;
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  fclose(file);
  return content;
}

// Every regular file below dir, named by its path from there ("state/tarn/error.txt").
void CollectFiles(const std::string& dir, std::map<std::string, std::string>& files,
                  const std::string& prefix = "") {
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  while (struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode)) files[prefix + name] = ReadWholeFile(path);
    if (S_ISDIR(info.st_mode)) CollectFiles(path, files, prefix + name + "/");
  }
  closedir(listing);
}

// The program under the name "tarn": the link or copy the build puts
// beside it.
std::string ModernPath(Program program) {
  const std::string path = ProgramPath(program);
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  return folder + (program == Program::TarnWin ? "tarn.exe" : "tarn");
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

const char* ProgramName(Program program) {
  switch (program) {
    case Program::Tarn64:
      return "tarn64";
    case Program::Tarn32:
      return "tarn32";
    case Program::TarnWin:
      return "tarnwin";
  }
  return "?";
}

std::string WithUnixNewlines(const std::string& text) {
  std::string out;
  bool held_cr = false;
  AppendOutput(out, held_cr, text.data(), text.size());
  if (held_cr) out += '\r';
  return out;
}

std::string ModernGameLog(const Result& result) {
  static const std::regex own("state/tarn/log-\\d{8}-\\d{6}-\\d+\\.txt");
  std::string log = "(no log)";
  for (const auto& file : result.files) {
    if (!std::regex_match(file.first, own)) continue;
    if (log != "(no log)") return "(two logs)";
    log = WithUnixNewlines(file.second);
  }
  return log;
}

Session Script(const std::string& input) {
  Session session;
  Step step;
  step.text = input;
  session.steps.push_back(step);
  return session;
}

bool ProgramSelected(Program program) {
  std::string list = "," + Setting("TARN_E2E_PROGRAMS", TARN_E2E_PROGRAMS) + ",";
  return list.find(std::string(",") + ProgramName(program) + ",") != std::string::npos;
}

bool ProgramAvailable(Program program, std::string* why) {
  std::string name = ProgramName(program);
  std::string path = ProgramPath(program);
  std::string reason;
  if (path.empty()) {
    reason = name + " is not configured in this build (configure with -D" +
             (program == Program::Tarn32 ? "TARN32_BUILD_DIR" : "TARNWIN_BUILD_DIR") + "=<its build folder>)";
  } else if (program != Program::TarnWin && !IsExecutable(path)) {
    reason = name + " was not built: no program at " + path;
  } else if (program == Program::TarnWin && !IsFile(path)) {
    reason = name + " was not built: no program at " + path;
  } else if (program == Program::TarnWin && !IsFile(WinePipePath())) {
    reason = "tarnwin cannot be run: no pipe launcher winpipe.exe at '" + WinePipePath() + "'";
  } else if (program == Program::TarnWin && !IsExecutable(WinePath())) {
    reason = "tarnwin cannot be run: wine is not installed";
  } else if (program == Program::TarnWin && !PrepareWine(&reason)) {
    reason = "tarnwin cannot be run: " + reason;
  }
  if (why) *why = reason;
  return reason.empty();
}

namespace {

// A started program: its process, our ends of its three pipes (-1 once
// closed), its working directory, and how it ended once it has.
struct Child {
  pid_t pid = -1;
  int in_fd = -1, out_fd = -1, err_fd = -1;
  std::string dir;
  bool exited = false;
  int status = 0;
};

// Makes a fresh working directory holding the session's files and starts the
// program there with pipes on its standard streams (standard input from the
// session's file instead, when it names one), in a process group of its own.
// False, with the reason in result.error_output, when it cannot.
bool StartSession(Program program, const Session& session, Child& child, Result& result) {
  // A program that stops reading must not kill the harness.
  signal(SIGPIPE, SIG_IGN);

  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarn-e2e-XXXXXX";
  std::vector<char> dir_buffer(pattern.begin(), pattern.end());
  dir_buffer.push_back('\0');
  if (!mkdtemp(dir_buffer.data())) {
    result.error_output = "harness: cannot make a temporary directory";
    return false;
  }
  const std::string dir = dir_buffer.data();
  for (const auto& file : session.files) {
    if (!WriteWholeFile(dir + "/" + file.first, file.second)) {
      result.error_output = "harness: cannot write " + file.first;
    }
  }
  for (const std::string& fifo : session.fifos) {
    if (mkfifo((dir + "/" + fifo).c_str(), 0644) != 0) result.error_output = "harness: cannot make " + fifo;
  }

  std::vector<std::string> argv;
  const bool from_file = !session.stdin_file.empty();
  if (program == Program::TarnWin) {
    argv.push_back(WinePath());
    if (!from_file && session.windows_pipe) argv.push_back(WinePipePath());
    argv.push_back(WindowsPath(session.as_tarn ? ModernPath(program) : ProgramPath(program)));
  } else {
    argv.push_back(session.as_tarn ? ModernPath(program) : ProgramPath(program));
  }
  argv.insert(argv.end(), session.arguments.begin(), session.arguments.end());

  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
    result.error_output = "harness: cannot make pipes";
    nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    return false;
  }
  std::string input_path = dir + "/" + session.stdin_file;

  pid_t pid = fork();
  if (pid == 0) {
    // Own process group, so that a timeout kills wine's processes too.
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (from_file) {
      int file = open(input_path.c_str(), O_RDONLY);
      if (file < 0) _exit(126);
      dup2(file, 0);
      close(file);
    } else {
      dup2(in_pipe[0], 0);
    }
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The modern mode's files go to the session's own folder.
    setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    if (program == Program::TarnWin) SetWineEnvironment();
    if (session.file_size_limit > 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(session.file_size_limit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    Exec(argv);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  child.in_fd = in_pipe[1];
  child.out_fd = out_pipe[0];
  child.err_fd = err_pipe[0];
  if (pid < 0) {
    CloseFd(child.in_fd);
    CloseFd(child.out_fd);
    CloseFd(child.err_fd);
    result.error_output = "harness: cannot start " + argv[0];
    nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    return false;
  }
  setpgid(pid, pid);
  SetNonBlocking(child.in_fd);
  SetNonBlocking(child.out_fd);
  SetNonBlocking(child.err_fd);
  if (from_file) CloseFd(child.in_fd);
  child.pid = pid;
  child.dir = dir;
  return true;
}

// The conversation: writes the steps as their waits allow and collects the
// program's output, until it has exited (and its output has closed or gone
// quiet), the session's time is up, or poll() fails.
void Converse(const Session& session, Child& child, Result& result) {
  int& in_fd = child.in_fd;
  int& out_fd = child.out_fd;
  int& err_fd = child.err_fd;
  const long long start = NowMs();
  const long long deadline = start + session.timeout_ms;
  size_t step = session.stdin_file.empty() ? 0 : session.steps.size();
  long long step_start = start;  // when the previous step was written
  size_t match_from = 0;         // output after the last wait_for match
  std::string pending;           // text of the current step not yet written
  size_t pending_at = 0;
  bool writing = false;
  bool held_cr = false;
  long long exit_seen = 0;

  for (;;) {
    long long now = NowMs();
    if (now >= deadline) {
      result.timed_out = true;
      break;
    }
    int wait_ms = static_cast<int>(deadline - now);

    // Move on through the steps as far as their waits allow.
    while (!writing && step < session.steps.size() && in_fd >= 0) {
      const Step& next = session.steps[step];
      long long due = step_start + next.wait_ms;
      if (now < due) {
        wait_ms = std::min<long long>(wait_ms, due - now);
        break;
      }
      if (!next.wait_for.empty()) {
        size_t found = result.output.find(next.wait_for, match_from);
        if (found == std::string::npos) {
          if (out_fd < 0) {
            // The program closed its output: the text will never come.
            result.wait_failed = true;
            step = session.steps.size();
          }
          break;
        }
        match_from = found + next.wait_for.size();
      }
      if (next.signal != 0) {
        kill(-child.pid, next.signal);
        step_start = now;
        ++step;
        continue;
      }
      pending = next.text;
      pending_at = 0;
      writing = true;
      ++step;
    }
    if (!writing && step >= session.steps.size() && in_fd >= 0 && session.close_input) {
      CloseFd(in_fd);
    }

    struct pollfd fds[3];
    int count = 0;
    int out_slot = -1, err_slot = -1, in_slot = -1;
    if (out_fd >= 0) {
      fds[count] = {out_fd, POLLIN, 0};
      out_slot = count++;
    }
    if (err_fd >= 0) {
      fds[count] = {err_fd, POLLIN, 0};
      err_slot = count++;
    }
    if (writing && in_fd >= 0) {
      fds[count] = {in_fd, POLLOUT, 0};
      in_slot = count++;
    }
    if (!child.exited && waitpid(child.pid, &child.status, WNOHANG) == child.pid) {
      child.exited = true;
      exit_seen = now;
    }
    // Once the program has exited, output still held open by a process it
    // left behind is not waited for long.
    if (child.exited && (out_fd < 0 && err_fd < 0 ? true : now - exit_seen > 2000)) break;
    // An exit does not wake poll(), so look again for it every 50 ms.
    wait_ms = std::min(wait_ms, 50);
    if (out_fd < 0 && err_fd < 0) {
      // Output is closed: only the exit is left to wait for.
      if (in_slot < 0) {
        usleep(2000);
        continue;
      }
      wait_ms = std::min(wait_ms, 2);
    }
    int ready = poll(fds, count, wait_ms);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;

    char buffer[65536];
    if (out_slot >= 0 && fds[out_slot].revents) {
      ssize_t got = read(out_fd, buffer, sizeof buffer);
      if (got > 0) {
        AppendOutput(result.output, held_cr, buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        CloseFd(out_fd);
      }
    }
    if (err_slot >= 0 && fds[err_slot].revents) {
      ssize_t got = read(err_fd, buffer, sizeof buffer);
      if (got > 0) {
        result.error_output.append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        CloseFd(err_fd);
      }
    }
    if (in_slot >= 0 && fds[in_slot].revents) {
      ssize_t put = write(in_fd, pending.data() + pending_at, pending.size() - pending_at);
      if (put > 0) {
        pending_at += static_cast<size_t>(put);
      } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
        // The program no longer reads: nothing more can be written.
        CloseFd(in_fd);
        step = session.steps.size();
      }
      if (in_fd < 0 || pending_at == pending.size()) {
        writing = false;
        step_start = NowMs();
      }
    }
  }
  if (held_cr) result.output += '\r';
  // The session ended (exit or timeout) while a step still waited for its
  // text: that text never came.
  if (!writing && step < session.steps.size() && !session.steps[step].wait_for.empty()) {
    result.wait_failed = true;
  }
}

// Ends the program if it still runs (with its whole process group), records
// how it ended, and collects the files of its working directory before
// removing it.
void FinishSession(Child& child, Result& result) {
  CloseFd(child.in_fd);
  if (!child.exited) {
    // Timed out (or the harness itself failed): the whole group goes.
    kill(-child.pid, SIGKILL);
    kill(child.pid, SIGKILL);
    if (waitpid(child.pid, &child.status, 0) == child.pid) child.exited = true;
  }
  CloseFd(child.out_fd);
  CloseFd(child.err_fd);
  if (child.exited) {
    if (WIFEXITED(child.status)) {
      result.exit_status = WEXITSTATUS(child.status);
    } else if (WIFSIGNALED(child.status)) {
      result.term_signal = WTERMSIG(child.status);
      result.exit_status = 128 + result.term_signal;
    }
  }

  CollectFiles(child.dir, result.files);
  nftw(child.dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

Result RunSession(Program program, const Session& session) {
  Result result;
  std::string why;
  if (!ProgramAvailable(program, &why)) {
    result.error_output = why;
    return result;
  }
  Child child;
  if (!StartSession(program, session, child, result)) return result;
  Converse(session, child, result);
  FinishSession(child, result);
  return result;
}
