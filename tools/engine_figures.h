// The engine program's start-up time and peak resident memory, measured by
// the benchmark tool, which starts the program as a child process where the
// system lets it (engine_figures.cpp) and reports them as not measured
// elsewhere (engine_figures_unavailable.cpp).
#pragma once

#include <chrono>
#include <string>

// The monotonic clock in seconds, which every figure of the tool is timed by.
inline double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Start-up time and peak memory of the engine program over several runs.
struct EngineFigures {
  std::string name;
  std::string note;  // why nothing was measured, or empty
  double median_ms, best_ms;
  int good_runs;
  long peak_kib;
  long search_peak_kib;  // after one short search, 0 if it failed
};

// The engine program of this build (../tarn64 or ../tarn32 beside the tools
// folder), or empty where it cannot be found.
std::string DefaultEngine();
// Runs the program at path runs times to its banner and "quit", then once
// through a short search. Run before the bench fills its own tables: a
// child's peak resident memory includes what it shared with this process
// between the fork and the exec.
EngineFigures MeasureEngine(const std::string& path, int runs);
