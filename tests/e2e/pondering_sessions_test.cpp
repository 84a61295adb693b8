// Sessions of pondering: announced after the engine's move with "hard",
// ended at once by the next line, never with "easy".
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

class PonderSession : public ::testing::TestWithParam<Program> {};

TEST_P(PonderSession, HardPondersUntilTheNextLine) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  // A pondering search has no time limit: only the next line ends it.
  session.steps = {{"xboard\nhard\nlevel 0 1 0\ne2e4\n", 0, ""},
                   {"", 0, "\nHint: "},
                   {"force\n", 300, ""},
                   {"quit\n", 300, ""}};
  const Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t answer = result.output.find("\nmove ");
  const size_t hint = result.output.find("\nHint: ");
  ASSERT_NE(answer, std::string::npos) << result.output;
  EXPECT_LT(answer, hint) << result.output;
  // The pondering search thinks about White's reply: it writes thinking
  // lines after the hint.
  EXPECT_NE(result.output.find("\n  1 ", hint), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Pondermove is not valid"), std::string::npos) << result.output;
  EXPECT_EQ(result.exit_status, 0);
}

TEST_P(PonderSession, EasyNeverPonders) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.steps = {
      {"xboard\nhard\neasy\nlevel 0 1 0\ne2e4\n", 0, ""}, {"", 0, "\nmove "}, {"quit\n", 300, ""}};
  const Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_EQ(result.output.find("Hint: "), std::string::npos) << result.output;
  EXPECT_EQ(result.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, PonderSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
