// Sessions that concern the three programs as programs: start-up and exit,
// and how each notices input while it thinks — a pipe in xboard mode, a pipe
// without it, and standard input redirected from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <tuple>

#include "tests/e2e/harness.h"

namespace {

const char kBanner[] = "\nTarn 0.90 JA by Ostvar, Netherlands.\n> ";

// The engine's answer in a session, or "" when it wrote none.
std::string AnsweredMove(const std::string& output) {
  std::smatch found;
  static const std::regex move_line("(^|\n)move ([a-h][1-8][a-h][1-8][qrbn]?)\n");
  return std::regex_search(output, found, move_line) ? found[2].str() : "";
}

bool IsFirstMoveForWhite(const std::string& move) {
  static const std::set<std::string> moves = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                              "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                              "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
  return moves.count(move) == 1;
}

class PlatformSession : public ::testing::TestWithParam<Program> {};

TEST_P(PlatformSession, BannerThenQuitEndsWithStatusZero) {
  REQUIRE_PROGRAM(GetParam());
  // Input stays open: "quit" alone must end the program.
  Session session = Script("quit\n");
  session.close_input = false;
  Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_EQ(result.output, kBanner);
  EXPECT_EQ(result.exit_status, 0);
  // Both files are made at start-up in the working directory.
  EXPECT_EQ(result.files.count("log.txt"), 1u);
  EXPECT_EQ(result.files.count("error.txt"), 1u);
}

// A file holds no interruption: the search runs to its own end and answers,
// with the rest of the file read only afterwards.
TEST_P(PlatformSession, AnswersGoWithInputFromFile) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.files["input.txt"] = "level 0 1 0\ngo\nquit\n";
  session.stdin_file = "input.txt";
  Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  std::string move = AnsweredMove(result.output);
  EXPECT_TRUE(IsFirstMoveForWhite(move)) << result.output;
  EXPECT_EQ(result.exit_status, 0);
}

// In xboard mode a line that arrives while the engine thinks ends the search
// at once; "force" then drops it, so no move is ever written. (Not noticed,
// the search would run for seconds and answer first.)
TEST_P(PlatformSession, LineWhileThinkingEndsSearchInXboardMode) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.steps = {{"xboard\nlevel 0 10 0\ngo\n", 0, ""}, {"force\n", 1000, ""}, {"quit\n", 300, ""}};
  Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_EQ(AnsweredMove(result.output), "") << result.output;
  EXPECT_EQ(result.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, PlatformSession, ALL_PROGRAMS, ProgramParamName);

// The Linux programs poll a pipe only in xboard mode: without "xboard" the
// line after "go" waits until the search has answered. (The Windows program
// has no such rule and would stop.)
class LinuxPipeSession : public ::testing::TestWithParam<Program> {};

TEST_P(LinuxPipeSession, PipeWithoutXboardNeverInterrupts) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.steps = {{"level 0 1 0\ngo\n", 0, ""}, {"force\n", 100, ""}, {"quit\n", 0, ""}};
  Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_TRUE(IsFirstMoveForWhite(AnsweredMove(result.output))) << result.output;
  EXPECT_EQ(result.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, LinuxPipeSession, ::testing::Values(Program::Tarn64, Program::Tarn32),
                         ProgramParamName);

// tarnwin on the two pipes it meets under wine: the Windows pipe of the
// launcher, whose byte count it can ask, and the Unix pipe of a Linux front
// end, where that question fails whatever waits. In the default mode a
// search on the Unix pipe must still run to its clock's end and the engine
// must not begin a pondering search, which nothing could end. The modern
// mode reads its input on a thread of its own, which sees every line on
// either pipe, so there it ponders and notices lines everywhere.
class WindowsPipeSession : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  bool WindowsPipe() const { return std::get<0>(GetParam()); }
  bool Modern() const { return std::get<1>(GetParam()); }
  // Whether the program sees a line arrive while it searches.
  bool SeesLines() const { return WindowsPipe() || Modern(); }
  Session PipeSession() const {
    Session session;
    session.windows_pipe = WindowsPipe();
    if (std::get<1>(GetParam())) session.arguments = {"--extended"};
    return session;
  }
};

std::string PipeName(const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
  return std::string(std::get<0>(info.param) ? "windows_pipe" : "unix_pipe") +
         (std::get<1>(info.param) ? "_extended" : "");
}

TEST_P(WindowsPipeSession, PlaysMovesWithPonderingOn) {
  REQUIRE_PROGRAM(Program::TarnWin);
  Session session = PipeSession();
  session.steps = {{"xboard\nprotover 2\nhard\nlevel 0 1 0\ngo\n", 0, ""},
                   {"go\n", 0, "\nmove "},
                   {"go\n", 0, "\nmove "},
                   {"quit\n", 0, "\nmove "}};
  session.close_input = false;
  const Result result = RunSession(Program::TarnWin, session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(result.exit_status, 0);
  // Three answers, each a move of the game in the log.
  std::regex move_line("\nmove ([a-h][1-8][a-h][1-8][qrbn]?)(?=\n)");
  std::string logged;
  for (std::sregex_iterator it(result.output.begin(), result.output.end(), move_line), end; it != end; ++it) {
    logged += (*it)[1].str() + "\n";
  }
  // The modern mode's log is in the wine user's folder.
  if (!Modern()) {
    EXPECT_EQ(WithUnixNewlines(result.files.at("log.txt")), logged) << result.output;
  }
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 3) << result.output;
  // Only where lines can be seen does the engine ponder.
  EXPECT_EQ(result.output.find("\nHint: ") != std::string::npos, SeesLines()) << result.output;
}

// The end of input while the engine thinks: where it is seen it ends the
// search at once; on the Unix pipe of the default mode the search answers
// first. Either way the engine then reads the end and exits.
TEST_P(WindowsPipeSession, EndOfInputWhileThinkingEndsTheProgram) {
  REQUIRE_PROGRAM(Program::TarnWin);
  Session session = PipeSession();
  session.steps = Script("xboard\nlevel 0 10 0\ngo\n").steps;
  const Result result = RunSession(Program::TarnWin, session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(AnsweredMove(result.output).empty(), SeesLines()) << result.output;
}

// Analysis, which no clock ends, sees a new position, "exit" and a ping on
// either pipe.
TEST_P(WindowsPipeSession, AnalysisReadsTheNextCommand) {
  REQUIRE_PROGRAM(Program::TarnWin);
  if (!std::get<1>(GetParam())) GTEST_SKIP() << "analysis is a command of the extended mode";
  Session session = PipeSession();
  session.steps = {{"xboard\nprotover 2\npost\nanalyze\n", 0, ""},
                   {"setboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\n", 0, "\n  3 "},
                   {"exit\nping 2\n", 0, " 100001 "},
                   {"quit\n", 0, "pong 2\n"}};
  session.close_input = false;
  const Result result = RunSession(Program::TarnWin, session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("\nmove "), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(TarnWin, WindowsPipeSession,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), PipeName);

}  // namespace
