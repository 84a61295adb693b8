// The engine figures where the benchmark tool cannot start the program as a
// child process on pipes (the Windows build): reported as not measured.
#include "tools/engine_figures.h"

std::string DefaultEngine() { return std::string(); }

EngineFigures MeasureEngine(const std::string& path, int) {
  EngineFigures figures = {path.empty() ? "engine" : path,
                           "not measured (this build of the tool cannot start programs)",
                           0,
                           0,
                           0,
                           0,
                           0};
  return figures;
}
