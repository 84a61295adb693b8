// Sessions of searches on several threads, in each program: UCI's Threads
// option, announced with the processor count as its top and refused outside
// its range, and xboard's cores; on two threads every kind of search
// (fixed depth, nodes, the clock, infinite until stop, pondering until
// ponderhit, analysis with its status line, a pause) answers once, with
// node counts that only grow.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

// The node counts of the lines that match pattern, whose first group is the count.
std::vector<long long> Counts(const std::string& output, const std::string& pattern) {
  std::vector<long long> counts;
  const std::regex re(pattern);
  for (const std::string& line : SplitLines(output)) {
    std::smatch m;
    if (std::regex_search(line, m, re)) counts.push_back(std::stoll(m[1]));
  }
  return counts;
}

void ExpectGrowing(const std::vector<long long>& counts, const std::string& output) {
  EXPECT_FALSE(counts.empty()) << output;
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i - 1], counts[i]) << output;
}

class ThreadSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Uci(std::vector<Step> steps) {
    Session session;
    session.steps = std::move(steps);
    session.arguments = {"--uci"};
    return RunToCleanExit(GetParam(), session);
  }
  Result Xboard(std::vector<Step> steps) {
    Session session;
    session.steps = std::move(steps);
    session.as_tarn = true;
    return RunToCleanExit(GetParam(), session);
  }
};

TEST_P(ThreadSession, UciThreadsOptionKeepsToTheProcessors) {
  REQUIRE_PROGRAM(GetParam());
  const Result announced = Uci({{"uci\nquit\n", 0, ""}});
  std::smatch top;
  ASSERT_TRUE(std::regex_search(
      announced.output, top, std::regex("option name Threads type spin default 1 min 1 max ([1-9]\\d*)\n")))
      << announced.output;
  const std::string processors = top[1];
  const std::string beyond = std::to_string(std::stoi(processors) + 1);
  const Result result = Uci({{"uci\nsetoption name Threads value 0\nsetoption name Threads value " + beyond +
                                  "\nsetoption name threads value 2\nisready\nquit\n",
                              0, ""}});
  const std::string refusal =
      "info string Option Threads takes a whole number from 1 to " + processors + ", not: ";
  EXPECT_NE(result.output.find(refusal + "0\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(refusal + beyond + "\n"), std::string::npos) << result.output;
  // Two threads are taken without a word.
  EXPECT_EQ(result.output.substr(result.output.find("uciok\n") + 6),
            refusal + "0\n" + refusal + beyond + "\nreadyok\n");
}

TEST_P(ThreadSession, UciSearchesOnTwoThreadsAnswerOnce) {
  REQUIRE_PROGRAM(GetParam());
  const std::string two = "uci\nsetoption name Threads value 2\nposition startpos moves e2e4 e7e5\n";
  const struct {
    const char* go;
    const char* then;  // sent after a moment, "" for none
  } cases[] = {
      {"go depth 7", ""},        {"go nodes 30000", ""},
      {"go movetime 300", ""},   {"go wtime 3000 btime 3000 winc 30 binc 30", ""},
      {"go infinite", "stop\n"}, {"go ponder wtime 2000 btime 2000", "ponderhit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.go);
    // The end asked for once the search has reported, however slow the machine.
    const Result result = Uci({{two + c.go + "\n", 0, ""},
                               {c.then, 100, c.then[0] != '\0' ? "info depth " : ""},
                               {"isready\nquit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << result.output;
    const std::vector<std::string> best = Matching(result.output, "^bestmove ");
    ASSERT_EQ(best.size(), 1u) << result.output;
    const std::regex answer("bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?");
    EXPECT_TRUE(std::regex_match(best[0], answer)) << best[0];
    ExpectGrowing(Counts(result.output, "^info depth .* nodes (\\d+) "), result.output);
  }
}

// Four threads reporting four lines: every thread lists the root's moves and
// searches at once (the sanitizer build's session for the threads' data);
// each search still answers once, its iterations end with ranks 1 to 4.
TEST_P(ThreadSession, UciFourThreadsWithFourLines) {
  REQUIRE_PROGRAM(GetParam());
  const std::string four =
      "uci\nsetoption name Threads value 4\nsetoption name MultiPV value 4\nposition startpos moves e2e4\n";
  const struct {
    const char* go;
    const char* then;
  } cases[] = {{"go depth 6", ""}, {"go movetime 300", ""}, {"go infinite", "stop\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.go);
    const Result result = Uci({{four + c.go + "\n", 0, ""},
                               {c.then, 100, c.then[0] != '\0' ? "info depth 3 " : ""},
                               {"isready\nquit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << result.output;
    ASSERT_EQ(Matching(result.output, "^bestmove ").size(), 1u) << result.output;
    EXPECT_FALSE(Matching(result.output, "^info depth 2 .* multipv 4 ").empty()) << result.output;
  }
}

TEST_P(ThreadSession, XboardCoresSetsTheThreads) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Xboard({{"xboard\nprotover 2\ncores 0\ncores two\ncores 2\ncores 1000\ncores 2\n"
                                 "post\nsd 7\nnew\ne2e4\n",
                                 0, ""},
                                {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_NE(result.output.find(" smp=1 "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Error (cores: a number of 1 or more): cores 0\n"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Error (cores: a number of 1 or more): cores two\n"), std::string::npos)
      << result.output;
  // More cores than the machine has are as many as it has: no error.
  EXPECT_EQ(Matching(result.output, "^Error").size(), 2u) << result.output;
  EXPECT_EQ(Answers(result.output).size(), 1u) << result.output;
  ExpectGrowing(Counts(result.output, "^ +\\d+ -?\\d+ \\d+ (\\d+)"), result.output);
}

// Analysis and a paused search on two threads: the status line during the
// analysis, and the search held and taken up again.
TEST_P(ThreadSession, XboardAnalysisAndPauseOnTwoThreads) {
  REQUIRE_PROGRAM(GetParam());
  const Result analysis = Xboard({{"xboard\nprotover 2\ncores 2\npost\nanalyze\n", 0, ""},
                                  {".\n", 0, "\n  4 "},
                                  {"exit\nping 1\n", 300, "stat01: "},
                                  {"quit\n", 0, "pong 1\n"}});
  ASSERT_FALSE(analysis.wait_failed) << analysis.output;
  ExpectGrowing(Counts(analysis.output, "^stat01: \\d+ (\\d+) "), analysis.output);
  const Result paused = Xboard({{"xboard\nprotover 2\ncores 2\npost\nst 1\ne2e4\n", 0, ""},
                                {"pause\n", 0, "\n  3 "},
                                {"resume\nping 1\n", 800, ""},
                                {"quit\n", 0, "pong 1\n"}});
  ASSERT_FALSE(paused.wait_failed) << paused.output;
  EXPECT_EQ(Answers(paused.output).size(), 1u) << paused.output;
  EXPECT_GT(paused.output.find("pong 1\n"), paused.output.find("\nmove ")) << paused.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, ThreadSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
