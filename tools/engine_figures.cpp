// The engine program's start-up time and peak memory, measured on a system
// with POSIX processes: the program runs as a child on pipes, in a scratch
// folder of its own, so its log and error files do not land in the working
// folder.
#include "tools/engine_figures.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr char kBanner[] = "\nTarn 0.90 JA by Ostvar, Netherlands.";

// The engine program started once in a scratch folder: the time until its
// banner has arrived, then its peak resident memory after "quit".
struct EngineRun {
  bool ok;
  double startup_ms;
  long peak_kib;
};

bool ReadUntil(int fd, const char* wanted, double deadline, std::string& seen) {
  char buffer[4096];
  for (;;) {
    if (wanted && seen.find(wanted) != std::string::npos) return true;
    const int wait_ms = int((deadline - SecondsNow()) * 1000);
    if (wait_ms <= 0) return false;
    pollfd waiting = {fd, POLLIN, 0};
    if (poll(&waiting, 1, wait_ms) <= 0) return false;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return wanted == nullptr;  // end of output
    seen.append(buffer, size_t(got));
  }
}

// After the banner, session (if any) is sent and the run waits until the
// engine has written awaited; then "quit" ends it.
EngineRun RunEngineOnce(const char* path, const char* session, const char* awaited) {
  EngineRun run = {false, 0, 0};
  char folder[] = "/tmp/tarn-bench-XXXXXX";
  if (!mkdtemp(folder)) return run;
  int to_engine[2], from_engine[2];
  if (pipe(to_engine) != 0) return run;
  if (pipe(from_engine) != 0) {
    close(to_engine[0]);
    close(to_engine[1]);
    return run;
  }
  const double start = SecondsNow();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_engine[0], 0);
    dup2(from_engine[1], 1);
    close(to_engine[0]);
    close(to_engine[1]);
    close(from_engine[0]);
    close(from_engine[1]);
    if (chdir(folder) == 0) execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_engine[0]);
  close(from_engine[1]);
  if (pid > 0) {
    std::string seen;
    const bool banner = ReadUntil(from_engine[0], kBanner, start + 5.0, seen);
    const double arrived = SecondsNow();
    bool answered = banner;
    if (banner && session) {
      const ssize_t length = ssize_t(std::strlen(session));
      answered = write(to_engine[1], session, size_t(length)) == length &&
                 ReadUntil(from_engine[0], awaited, SecondsNow() + 60.0, seen);
    }
    const char quit[] = "quit\n";
    const bool sent = answered && write(to_engine[1], quit, sizeof quit - 1) == ssize_t(sizeof quit - 1);
    close(to_engine[1]);
    const bool ended = sent && ReadUntil(from_engine[0], nullptr, SecondsNow() + 5.0, seen);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    rusage usage;
    std::memset(&usage, 0, sizeof usage);
    if (wait4(pid, &status, 0, &usage) == pid && banner && ended && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
      run.ok = true;
      run.startup_ms = (arrived - start) * 1000.0;
      run.peak_kib = usage.ru_maxrss;  // kibibytes on Linux
    }
  } else {
    close(to_engine[1]);
  }
  close(from_engine[0]);
  for (const char* name : {"log.txt", "error.txt", "hash"}) {
    const std::string file = std::string(folder) + "/" + name;
    unlink(file.c_str());
  }
  rmdir(folder);
  return run;
}

// A short timed search as the engine's first move: it fills much of the
// transposition table, which start-up leaves untouched.
constexpr char kSearchSession[] = "xboard\nnew\ntime 1000\notim 1000\ngo\n";

}  // namespace

std::string DefaultEngine() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return std::string();
  self[n] = '\0';
  std::string dir(self);
  dir.erase(dir.find_last_of('/') + 1);
  return dir + (sizeof(void*) == 8 ? "../tarn64" : "../tarn32");
}

EngineFigures MeasureEngine(const std::string& path, int runs) {
  signal(SIGPIPE, SIG_IGN);  // an engine that dies early must not end the bench
  EngineFigures figures = {path, std::string(), 0, 0, 0, 0, 0};
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) figures.name = path.substr(slash + 1);
  if (access(path.c_str(), X_OK) != 0) {
    figures.note = "not measured (no program at " + path + ")";
    return figures;
  }
  double times[64];
  for (int i = 0; i < runs; ++i) {
    const EngineRun run = RunEngineOnce(path.c_str(), nullptr, nullptr);
    if (!run.ok) continue;
    times[figures.good_runs++] = run.startup_ms;
    figures.peak_kib = std::max(figures.peak_kib, run.peak_kib);
  }
  const EngineRun searched = RunEngineOnce(path.c_str(), kSearchSession, "\nmove ");
  if (searched.ok) figures.search_peak_kib = searched.peak_kib;
  if (figures.good_runs == 0) {
    figures.note = "not measured (the program did not show its banner and quit)";
    return figures;
  }
  std::sort(times, times + figures.good_runs);
  figures.median_ms = times[figures.good_runs / 2];
  figures.best_ms = times[0];
  return figures;
}
