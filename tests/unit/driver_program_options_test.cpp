// The program's options: none starts the engine as always, --extended
// switches the protocol on, --help and --version end at once, anything else
// is refused with status 2.
#include <gtest/gtest.h>

#include <vector>

#include "app/program_options.h"
#include "protocol/modern_session.h"

namespace {

struct Case {
  std::vector<const char*> argv;
  int starts;
  int status;
  int extended;
};

TEST(ProgramOptions, DecideWhetherAndHowTheEngineStarts) {
  const Case cases[] = {
      {{"tarn64"}, 1, 0, 0},
      {{"tarn64", "--extended"}, 1, 0, 1},
      {{"tarn64", "--version"}, 0, 0, 0},
      {{"tarn64", "--help"}, 0, 0, 0},
      {{"tarn64", "--extended", "--help"}, 0, 0, 0},
      {{"tarn64", "--extend"}, 0, 2, 0},
      {{"tarn64", "extended"}, 0, 2, 0},
      {{"tarn64", ""}, 0, 2, 0},
      {{}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    int status = -1;
    StartMode start;
    EXPECT_EQ(ReadProgramOptions(int(c.argv.size()), c.argv.data(), &status, &start), c.starts)
        << c.argv.size();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(start.modern, c.extended != 0);
  }
}

}  // namespace
