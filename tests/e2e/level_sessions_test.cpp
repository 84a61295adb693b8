// Sessions of the playing levels: UCI's UCI_LimitStrength and UCI_Elo and
// xboard's "Limit Strength" and "Elo" set and refused, a weakened engine
// answering every kind of search with one legal move and showing only the
// line it was asked for, and the gnome-chess lines of the README taken.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

class LevelSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(std::vector<Step> steps) {
    Session session;
    session.steps = std::move(steps);
    session.as_tarn = true;
    return RunToCleanExit(GetParam(), session);
  }
};

const std::string kWeakUci =
    "uci\nsetoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1200\n";

TEST_P(LevelSession, UciLevelAnswersEverySearchWithOneMove) {
  REQUIRE_PROGRAM(GetParam());
  const char* const forms[] = {
      "go movetime 100",
      "go wtime 1000 btime 1000 winc 10 binc 10",
      "go depth 20",
      "go nodes 100000000",
  };
  for (const char* go : forms) {
    const Result result =
        Run({{kWeakUci + "ucinewgame\nposition startpos moves e2e4 e7e5\n" + go + "\n", 0, ""},
             {"isready\nquit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << go << result.output;
    const std::vector<std::string> best = Matching(result.output, "^bestmove ");
    ASSERT_EQ(best.size(), 1u) << go << result.output;
    EXPECT_TRUE(
        std::regex_match(best[0], std::regex("bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?")))
        << go << best[0];
    // Set without complaint; the lines searched for the level's choice
    // are not shown where one line was asked for.
    EXPECT_EQ(Matching(result.output, "^info string").size(), 0u) << go << result.output;
    EXPECT_EQ(Matching(result.output, " multipv [2-9]").size(), 0u) << go << result.output;
  }
  // With lines asked for, they are all shown, the level's move among them.
  const Result lines =
      Run({{kWeakUci + "setoption name MultiPV value 3\nposition startpos\ngo movetime 100\n", 0, ""},
           {"quit\n", 0, "bestmove "}});
  EXPECT_FALSE(Matching(lines.output, " multipv 3 ").empty()) << lines.output;
  EXPECT_EQ(Matching(lines.output, "^bestmove ").size(), 1u) << lines.output;
}

TEST_P(LevelSession, BadLevelsAreRefusedAndTheLevelKept) {
  REQUIRE_PROGRAM(GetParam());
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"setoption name UCI_Elo value 1199",
       "info string Option UCI_Elo takes a whole number from 1200 to 2300, not: 1199"},
      {"setoption name UCI_Elo value 2301",
       "info string Option UCI_Elo takes a whole number from 1200 to 2300, not: 2301"},
      {"setoption name UCI_Elo value strong",
       "info string Option UCI_Elo takes a whole number from 1200 to 2300, not: strong"},
      {"setoption name UCI_LimitStrength value sometimes",
       "info string Option UCI_LimitStrength takes true or false, not: sometimes"},
  };
  std::string input = kWeakUci;
  for (const auto& c : cases) input += std::string(c.line) + "\n";
  const Result result =
      Run({{input + "position startpos\ngo movetime 100\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  for (const auto& c : cases)
    EXPECT_NE(result.output.find(c.answer), std::string::npos) << c.line << result.output;
  EXPECT_EQ(Matching(result.output, "^bestmove ").size(), 1u) << result.output;
}

TEST_P(LevelSession, XboardLevelIsSetPlaysAndRefusesBadValues) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{"xboard\nprotover 2\noption Limit Strength=1\noption Elo=1400\noption Elo=9000\n"
            "option Limit Strength=perhaps\nnew\nst 1\ngo\n",
            0, ""},
           {"quit\n", 0, "move "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_NE(result.output.find("feature option=\"Limit Strength -check 0\"\n"), std::string::npos);
  EXPECT_NE(result.output.find("feature option=\"Elo -spin 2300 1200 2300\"\n"), std::string::npos);
  EXPECT_NE(result.output.find("Error (bad value for Elo): 9000\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Error (bad value for Limit Strength): perhaps\n"), std::string::npos)
      << result.output;
  EXPECT_EQ(Matching(result.output, "^move [a-h][1-8][a-h][1-8]$").size(), 1u) << result.output;
}

// The README's lines for gnome-chess's "easy" level, sent as gnome-chess
// sends them after "xboard": taken without an error, and the engine moves.
TEST_P(LevelSession, GnomeChessLinesAreTaken) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{"xboard\nrandom\noption Limit Strength=1\noption Elo=1200\nforce\ne2e4\ngo\n", 0, ""},
           {"quit\n", 0, "move "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(Matching(result.output, "^Error").size(), 0u) << result.output;
  EXPECT_EQ(Matching(result.output, "^move [a-h][1-8][a-h][1-8]$").size(), 1u) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, LevelSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
