// Sessions of the engine's own turn: thinking and answering, the clock and
// search reports, and what a line arriving while it thinks does in xboard
// mode (ends the search; a resume line thinks on, a next line drops it).
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

// Which opening move the engine picks depends on its search, so the tests check only that it is
// legal from the initial position: sixteen pawn moves and four knight moves for the side chosen by
// white.
bool IsFirstMove(const std::string& move, bool white) {
  static const std::set<std::string> white_moves = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                                    "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                                    "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
  static const std::set<std::string> black_moves = {"a7a6", "a7a5", "b7b6", "b7b5", "c7c6", "c7c5", "d7d6",
                                                    "d7d5", "e7e6", "e7e5", "f7f6", "f7f5", "g7g6", "g7g5",
                                                    "h7h6", "h7h5", "b8a6", "b8c6", "g8f6", "g8h6"};
  return (white ? white_moves : black_moves).count(move) == 1;
}

// Cuts at each newline and keeps what follows the last one as a final element, even when empty:
// "a\n> " gives "a" and "> ". A prompt that ends the output without a newline can thus be checked
// as a line.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  lines.push_back(text.substr(from));
  return lines;
}

// Steps on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The input, then "quit" once the engine has answered: a line waiting on
// the Windows program's pipe would end its search.
Session AfterTheAnswer(const std::string& input) {
  Session session;
  // The newline before "move " ties the wait to the start of a line, where the answer is printed.
  session.steps = {{input, 0, ""}, {"quit\n", 0, "\nmove "}};
  return session;
}

// Holds no state of its own; the parameter says which program a test drives, and the tests pass it
// to RunSession themselves.
class EngineTurnSession : public ::testing::TestWithParam<Program> {};

TEST_P(EngineTurnSession, GoIsAnsweredAfterThinkingAndReports) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = RunSession(GetParam(), AfterTheAnswer("level 0 1 0\ngo\n"));
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  const std::vector<std::string> answers = Answers(result.output);
  // An ASSERT, because answers[0] is read below and must exist.
  ASSERT_EQ(answers.size(), 1u) << result.output;
  EXPECT_TRUE(IsFirstMove(answers[0], true)) << result.output;
  // Clock start, thinking lines from depth 1, the report, the answer, the
  // clock stop; in that order.
  const std::vector<std::string> lines = Split(result.output);
  // A cursor that only moves forward through the output, so the checks below prove the order of
  // the lines as well as their presence.
  size_t at = 0;
  while (at < lines.size() && lines[at] != "> Start clock at 60.00") ++at;
  // Fails both when the clock line was not found (at equals the size) and when nothing follows it,
  // which the next check reads.
  ASSERT_LT(at + 1, lines.size()) << result.output;
  // regex_match must cover the whole line, so the first thinking line has depth 1, a score that
  // may be negative, time 0, a node count and exactly one move, as in "  1 12 0 21 e2e4".
  EXPECT_TRUE(std::regex_match(lines[++at], std::regex("  1 -?[0-9]+ 0 [0-9]+ [a-h][1-8][a-h][1-8]")))
      << result.output;
  while (at < lines.size() && lines[at].compare(0, 2, "  ") == 0) ++at;
  const char* const report[] = {"New NPS value: ",
                                "Nodes: ",
                                "Hashtable hits: ",
                                "Fail-high: ",
                                "move ",
                                "Stop clock, time remaining ",
                                "",
                                "> "};
  // Exactly eight lines must remain after the thinking lines. This rules out extra output and
  // keeps lines[at] in range in the loop below.
  ASSERT_EQ(lines.size(), at + 8) << result.output;
  for (const char* start : report) {
    // Only the start of the line is compared, since the figures after it differ from run to run.
    EXPECT_EQ(lines[at].compare(0, strlen(start), start), 0) << start << result.output;
    ++at;
  }
  // A very short search can leave a divisor of the report at 0; Ratio then gives 0, so neither
  // "nan" nor "inf" may be printed.
  EXPECT_EQ(result.output.find("nan"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("inf"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("resign"), std::string::npos) << result.output;
  EXPECT_EQ(LogText(result), answers[0] + "\n");
  EXPECT_EQ(result.exit_status, 0);
}

TEST_P(EngineTurnSession, OpponentMoveIsAnswered) {
  REQUIRE_PROGRAM(GetParam());
  // The clock is set in centiseconds, so 50 leaves half a second and keeps the test short.
  const Result result = RunSession(GetParam(), AfterTheAnswer("time 50\ne2e4\n"));
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  const std::vector<std::string> answers = Answers(result.output);
  ASSERT_EQ(answers.size(), 1u) << result.output;
  // The engine has Black here without being told: e2e4 was taken as the opponent's move, so the
  // answer must be one of Black's first moves.
  EXPECT_TRUE(IsFirstMove(answers[0], false)) << result.output;
  EXPECT_EQ(LogText(result), "e2e4\n" + answers[0] + "\n");
  EXPECT_EQ(result.exit_status, 0);
}

TEST_P(EngineTurnSession, XboardModeHidesTheClockAndReports) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = RunSession(GetParam(), AfterTheAnswer("xboard\ntime 50\ne2e4\n"));
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  ASSERT_EQ(Answers(result.output).size(), 1u) << result.output;
  // Thinking lines must still appear in xboard mode; without this check, a program that printed
  // nothing but its move would pass the loop below.
  EXPECT_NE(result.output.find("\n  1 "), std::string::npos) << result.output;
  for (const char* hidden : {"Start clock", "Stop clock", "New NPS", "Nodes:", "Search aborted"}) {
    EXPECT_EQ(result.output.find(hidden), std::string::npos) << hidden << result.output;
  }
}

TEST_P(EngineTurnSession, AutodisplayDrawsTheBoardAfterTheEnginesMove) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  // With force on, both e2e4 and d7d5 are entered without an answer; go then has the engine make
  // White's second move. The wait text is the bottom row of the drawing with the prompt after it,
  // so quit comes once the board is complete.
  session.steps = {{"autodisplay\ntime 50\nforce\ne2e4\nd7d5\ngo\n", 0, ""},
                   {"quit\n", 0, "   a  b  c  d  e  f  g  h\n\n> "}};
  const Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t stop = result.output.find("\nStop clock, time remaining ");
  ASSERT_NE(stop, std::string::npos) << result.output;
  // Searching from stop proves the board is drawn after the clock has stopped; the rank checked
  // next is in turn looked for from board on.
  const size_t board = result.output.find("\n   a  b  c  d  e  f  g  h\n", stop);
  ASSERT_NE(board, std::string::npos) << result.output;
  // The drawing shows the game: Black's d-pawn has left d7.
  EXPECT_NE(result.output.find("\n7|*p|*p|*p|  |*p|*p|*p|*p|7\n", board), std::string::npos) << result.output;
  // In xboard mode the board is not drawn.
  session.steps[0].text = "xboard\n" + session.steps[0].text;
  // No drawing comes in this mode, so a wait for its last row would never be met; the printed move
  // takes its place.
  session.steps[1].wait_for = "\nmove ";
  const Result quiet = RunSession(GetParam(), session);
  ASSERT_FALSE(quiet.timed_out) << quiet.output << quiet.error_output;
  EXPECT_EQ(quiet.output.find("   a  b  c"), std::string::npos) << quiet.output;
}

struct InterruptCase {
  const char* line;  // sent while the engine thinks
  bool answers;      // whether the engine then thinks on and answers
};

TEST_P(EngineTurnSession, LineWhileThinkingEndsTheSearchInXboardMode) {
  REQUIRE_PROGRAM(GetParam());
  // After the first six lines the engine must search again and move; force and new must make it
  // give up the turn.
  const InterruptCase cases[] = {
      {"otim 100\n", true}, {"time 6000\n", true}, {"?\n", true},      {"eval\n", true},
      {"draw\n", true},     {"post\n", true},      {"force\n", false}, {"new\n", false},
  };
  // Each line gets a program run of its own, so no case inherits the mode, clock or game left by
  // another.
  for (const InterruptCase& c : cases) {
    Session session;
    // Under a second to think; the line comes with the first thinking line.
    session.steps = {{"xboard\nlevel 0 1 0\ngo\n", 0, ""},
                     {c.line, 0, "\n  1 "},
                     {"quit\n", c.answers ? 0 : 1500, c.answers ? "\nmove " : ""}};
    const Result result = RunSession(GetParam(), session);
    ASSERT_FALSE(result.timed_out) << c.line << result.output << result.error_output;
    ASSERT_FALSE(result.wait_failed) << c.line << result.output;
    EXPECT_EQ(Answers(result.output).size(), c.answers ? 1u : 0u) << c.line << result.output;
    if (c.answers) {
      // The search was ended and started again: depth 1 came twice.
      EXPECT_GE(Count(result.output, "\n  1 "), 2u) << c.line << result.output;
      // Though the search ran twice, the log holds one move: the search that was ended played
      // nothing.
      EXPECT_EQ(LogText(result), Answers(result.output)[0] + "\n");
    } else {
      // A dropped search must leave no move in the game log either, not merely print none.
      EXPECT_EQ(LogText(result), "");
    }
    EXPECT_EQ(result.exit_status, 0);
  }
}

// Runs every test above once for each program in the list; ProgramParamName supplies the name
// shown for it.
INSTANTIATE_TEST_SUITE_P(Programs, EngineTurnSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
