// Sessions of the extended protocol (--extended): the program's options, the
// start without a prompt, ping, setboard and its refusals, undo and remove,
// the result claims, analysis, move now, the time and depth settings, hints,
// the words taken without a reply and the thinking-line fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

const std::string kFeatures =
    "feature colors=1 myname=\"TARN 0.90 JA by Ostvar, Nl.\" time=1 pause=0 "
    "variants=\"normal\" sigint=0 sigterm=0 name=1 reuse=0 ping=1 setboard=1 analyze=1 done=1\n";
// What a front end sees first: the banner and the one prompt written before
// "xboard" was read, ended by the engine, then the announcement.
const std::string kStart = kBanner + kPrompt + "\n" + kFeatures;
const std::string kOpen = "xboard\nprotover 2\n";

std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\n";
  return out;
}

Session Extended(std::vector<Step> steps) {
  Session session;
  session.steps = std::move(steps);
  session.arguments = {"--extended"};
  return session;
}

struct ThinkingLine {
  int depth, score;
  long time;
  std::string moves;
};

std::vector<ThinkingLine> ThinkingLines(const std::string& output) {
  std::vector<ThinkingLine> lines;
  static const std::regex thinking("^  (\\d+) (-?\\d+) (\\d+) \\d+((?: \\S+)*)$");
  for (const std::string& line : SplitLines(output)) {
    std::smatch m;
    if (std::regex_match(line, m, thinking)) {
      lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stol(m[3]), m[4].str()});
    }
  }
  return lines;
}

class ExtendedSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(const std::string& input) { return RunToCleanExit(GetParam(), Extended({{input, 0, ""}})); }
  Result Run(std::vector<Step> steps) { return RunToCleanExit(GetParam(), Extended(std::move(steps))); }
};

TEST_P(ExtendedSession, OptionsHelpVersionAndUnknown) {
  REQUIRE_PROGRAM(GetParam());
  Session session = Script("");
  session.arguments = {"--version"};
  Result result = RunToCleanExit(GetParam(), session);
  EXPECT_EQ(result.output, "Tarn 0.90 JA\n");

  session.arguments = {"--help"};
  result = RunToCleanExit(GetParam(), session);
  EXPECT_EQ(result.output.rfind("Usage: ", 0), 0u) << result.output;
  EXPECT_NE(result.output.find("--extended"), std::string::npos) << result.output;

  // An unknown option is named, with the pointer to --help; nothing starts.
  session.arguments = {"--extended", "--bogus"};
  result = RunSession(GetParam(), session);
  EXPECT_EQ(result.exit_status, 2) << result.output << result.error_output;
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.error_output.find("unknown option '--bogus'"), std::string::npos) << result.error_output;
  EXPECT_NE(result.error_output.find("--help"), std::string::npos) << result.error_output;
  EXPECT_EQ(result.files.count("log.txt"), 0u);
}

TEST_P(ExtendedSession, NoPromptAfterXboardAndEveryReplyOnItsOwnLine) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run(kOpen + "ping 1\nvariant normal\nvariant suicide\nfoo\ne2e5\nquit\n").output,
            kStart +
                "pong 1\nError (unsupported variant): variant suicide\n"
                "Error (unknown command): foo\nIllegal move: e2e5\n");
  // Before "xboard" the prompt stays, and the announcement starts its line.
  EXPECT_EQ(Run("protover 2\nquit\n").output, kBanner + kPrompt + "\n" + kFeatures + kPrompt);
  // The variant word read from the next line ends its reply with a newline.
  EXPECT_EQ(Run("xboard\nvariant\nsuicide\nquit\n").output,
            kBanner + kPrompt + "\nError: unsupported variant.\nError (unknown command): \n");
}

TEST_P(ExtendedSession, WordsTakenWithoutAReply) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run(kOpen + Lines({"accepted ping",
                                           "accepted setboard",
                                           "rejected usermove",
                                           "name Some One",
                                           "rating 2100 1800",
                                           "computer",
                                           "random",
                                           "memory 64",
                                           "cores 2",
                                           "ics -",
                                           "post",
                                           "nopost",
                                           "result 1-0 {White mates}",
                                           ".",
                                           "?",
                                           "hint",
                                           "easy",
                                           "draw",
                                           "exit",
                                           "quit"}));
  EXPECT_EQ(result.output, kStart);
}

TEST_P(ExtendedSession, ResultClaimsUseBracesOnTheirOwnLine) {
  REQUIRE_PROGRAM(GetParam());
  const Result mate = Run(kOpen + "force\nf2f3\ne7e5\ng2g4\nd8h4\nquit\n");
  EXPECT_EQ(mate.output, kStart + "0-1 {Black mates}\n");
  const Result stalemate = Run(kOpen + "force\nsetboard 7k/4Q3/6K1/8/8/8/8/8 w - - 0 1\ne7f7\nquit\n");
  EXPECT_EQ(stalemate.output, kStart + "1/2-1/2 {Stalemate}\n");
  // The move counters count: after 99 reversible plies the next one draws.
  const Result fifty = Run(kOpen + "force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 99 70\nh1h2\nquit\n");
  EXPECT_EQ(fifty.output, kStart + "1/2-1/2 {Draw by repetition}\n");
  const Result not_yet = Run(kOpen + "force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 98 70\nh1h2\nquit\n");
  EXPECT_EQ(not_yet.output, kStart);
  // Asked to move when the game is over, the engine claims instead of searching.
  const Result over =
      Run(kOpen +
          "setboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo\nsetboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo\nquit\n");
  EXPECT_EQ(over.output, kStart + "1-0 {White mates}\n1/2-1/2 {Stalemate}\n");
}

TEST_P(ExtendedSession, ClaimAfterTheOpponentsMove) {
  REQUIRE_PROGRAM(GetParam());
  // The engine plays Black, not in force mode, and is mated by the move:
  // the claim is the whole reply, on its own line.
  const Result result = Run(kOpen + "new\nsetboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\na1a8\nquit\n");
  EXPECT_EQ(result.output, kStart + "1-0 {White mates}\n");
}

TEST_P(ExtendedSession, SetboardTakesTheWholePosition) {
  REQUIRE_PROGRAM(GetParam());
  // Castling right, en-passant target and side to move all come from the text.
  Result result = Run(kOpen + "force\nsetboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1\ne1g1\nquit\n");
  EXPECT_EQ(result.output, kStart);
  EXPECT_EQ(LogText(result), "e1g1\n");
  result = Run(kOpen + "force\nsetboard 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1\ne5d6\nquit\n");
  EXPECT_EQ(result.output, kStart);
  EXPECT_EQ(LogText(result), "e5d6\n");
  result = Run(kOpen + "force\ne2e4\nsetboard 4k3/8/8/8/8/8/8/4K2R b - - 0 1\ne8d8\nh1h8\nquit\n");
  EXPECT_EQ(result.output, kStart);
  // The log starts afresh with the position.
  EXPECT_EQ(LogText(result), "e8d8\nh1h8\n");
}

TEST_P(ExtendedSession, IllegalPositionsAreRefusedAndChangeNothing) {
  REQUIRE_PROGRAM(GetParam());
  const char* const refused[] = {
      "",                                                             // no text at all
      "garbage",                                                      // no placement
      "8/8/8/8/8/8/8/8 w - - 0 1",                                    // no kings
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",                  // no side to move
      "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",     // a rank too long
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1",      // a rank too short
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",              // a rank missing
      "4k3/8/8/8/8/8/8/4KK2 w - - 0 1",                               // two White kings
      "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",                               // pawn on the first rank
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                               // pawn on the last rank
      "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",                              // side not to move in check
      "4k3/8/8/8/8/8/8/4K3 w K - 0 1",                                // right without the rook
      "4k3/8/8/8/8/8/8/3K3R w K - 0 1",                               // right without the king
      "4k3/8/8/8/8/8/8/4K2R w KK - 0 1",                              // a right twice
      "4k3/8/8/8/8/8/8/4K3 w - e6 0 1",                               // no pawn passed e6
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e4 0 1",  // target not behind the pawn
      "4k3/8/8/8/8/8/8/4K3 x - - 0 1",                                // no such side
      "4k3/8/8/8/8/8/8/4K3 w - - -1 1",                               // negative counter
      "4k3/8/8/8/8/8/8/4K3 w - - 0 12345678901",                      // counter too long
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1 more",                           // text after the counters
      "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1",                        // nine pawns
      "4k3/8/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1",                    // queens no game can reach
  };
  std::string input = kOpen + "force\n";
  std::string expected = kStart;
  for (const char* fen : refused) {
    input += std::string("setboard ") + fen + "\n";
    expected += "tellusererror Illegal position\n";
  }
  // The game is still the one before: the initial position.
  input += "e2e4\ne7e5\nquit\n";
  const Result result = Run(input);
  EXPECT_EQ(result.output, expected);
  EXPECT_EQ(LogText(result), "e2e4\ne7e5\n");
}

TEST_P(ExtendedSession, UndoAndRemoveTakeMovesBack) {
  REQUIRE_PROGRAM(GetParam());
  // Undo at the start of the game, and the log rewritten after a take-back.
  Result result = Run(kOpen + "force\nundo\nremove\ne2e4\ne7e5\ng1f3\nundo\nb1c3\nquit\n");
  EXPECT_EQ(result.output,
            kStart + "Error (no move to take back): undo\nError (no move to take back): remove\n");
  EXPECT_EQ(LogText(result), "e2e4\ne7e5\nb1c3\n");
  // Remove after a mate: the mating move and the one before it.
  result = Run(kOpen + "force\nf2f3\ne7e5\ng2g4\nd8h4\nremove\ng2g3\nd8h4\nquit\n");
  EXPECT_EQ(result.output, kStart + "0-1 {Black mates}\n");
  EXPECT_EQ(LogText(result), "f2f3\ne7e5\ng2g3\nd8h4\n");
  // Back to a set-up position at most; its repetition history stays.
  result = Run(kOpen +
               "force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 0 1\nh1h2\nundo\nundo\nh1h2\ne8d8\nh2h1\n"
               "d8e8\nh1h2\ne8d8\nh2h1\nd8e8\nquit\n");
  EXPECT_EQ(result.output, kStart + "Error (no move to take back): undo\n1/2-1/2 {Draw by repetition}\n");
}

TEST_P(ExtendedSession, RemoveGoesOnPlayingTheSameColour) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "st 1\ne2e4\n", 0, ""}, {"remove\nd2d4\n", 0, "\nmove "}, {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::vector<std::string> answers = Answers(result.output);
  ASSERT_EQ(answers.size(), 2u) << result.output;
  const std::vector<std::string> log = SplitLines(LogText(result));
  ASSERT_EQ(log.size(), 2u) << LogText(result);
  EXPECT_EQ(log[0], "d2d4");
}

TEST_P(ExtendedSession, PingIsAnsweredAfterEverythingBeforeIt) {
  REQUIRE_PROGRAM(GetParam());
  // While the engine is on move the answer waits for its move ...
  Result result = Run({{kOpen + "st 1000\ne2e4\n", 0, ""},
                       {"ping 5\n", 0, "\n  3 "},
                       {"?\n", 300, ""},
                       {"quit\n", 0, "pong 5\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t answer = result.output.find("\nmove ");
  ASSERT_NE(answer, std::string::npos) << result.output;
  EXPECT_GT(result.output.find("\npong 5\n"), answer) << result.output;
  // ... while pondering it comes at once, and the pondering goes on.
  result = Run({{kOpen + "hard\nst 1\ne2e4\n", 0, ""},
                {"ping 9\n", 300, "\nHint: "},
                {"force\nquit\n", 500, "pong 9\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t pong = result.output.find("\npong 9\n");
  ASSERT_NE(pong, std::string::npos) << result.output;
  EXPECT_FALSE(ThinkingLines(result.output.substr(pong)).empty()) << result.output;
  EXPECT_EQ(Answers(result.output).size(), 1u) << result.output;
}

TEST_P(ExtendedSession, MoveNowAnswersWithTheBestMoveSoFar) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "?\nst 1000\ne2e4\n", 0, ""}, {"?\n", 0, "\n  4 "}, {"?\nquit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  ASSERT_EQ(Answers(result.output).size(), 1u) << result.output;
  // The answer is a move the search had named in its lines.
  const std::string before = result.output.substr(0, result.output.find("\nmove "));
  EXPECT_NE(before.find(" " + Answers(result.output)[0]), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
}

TEST_P(ExtendedSession, FixedTimeAndDepth) {
  REQUIRE_PROGRAM(GetParam());
  // "st": a second per move whatever the clock (ten minutes would give six
  // seconds here), and the time field in centiseconds of the search.
  Result result = Run({{kOpen + "level 0 10 0\nst 1\ne2e4\n", 0, ""}, {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  std::vector<ThinkingLine> lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  long last = 0;
  for (const ThinkingLine& line : lines) {
    EXPECT_GE(line.time, last) << result.output;
    last = line.time;
  }
  EXPECT_GT(last, 0) << result.output;
  EXPECT_LE(last, 150) << result.output;
  // "sd": no line deeper than the limit, on a clock that allows much more;
  // "new" lifts the limit.
  result = Run({{kOpen + "sd 3\nlevel 0 5 0\ne2e4\n", 0, ""}, {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  for (const ThinkingLine& line : lines) EXPECT_LE(line.depth, 3) << result.output;
  EXPECT_EQ(lines.back().depth, 3) << result.output;
}

TEST_P(ExtendedSession, LevelTakesMinutesSecondsAndFractionalIncrements) {
  REQUIRE_PROGRAM(GetParam());
  // Outside xboard mode the clock lines show what the settings made of it.
  const Result result = Run("level 0 0:30 0.5\nforce\nf2f3\ne7e5\ng2g4\ngo\nquit\n");
  EXPECT_NE(result.output.find("Start clock at 30.00\n"), std::string::npos) << result.output;
  // Half a second of increment, less the little the mate took.
  EXPECT_TRUE(std::regex_search(result.output,
                                std::regex("Stop clock, time remaining 30\\.(0[1-9]|[1-4][0-9]|50)\n")))
      << result.output;
}

TEST_P(ExtendedSession, MateScoresAsTheProtocolAsks) {
  REQUIRE_PROGRAM(GetParam());
  // White mates in one; Black, to move, is mated after its only move.
  Result result =
      Run({{kOpen + "force\nsetboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo\n", 0, ""}, {"quit\n", 0, "\nmove "}});
  std::vector<ThinkingLine> lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  EXPECT_EQ(lines.back().score, 100001) << result.output;
  EXPECT_NE(result.output.find("\nmove a1a8\n1-0 {White mates}\n"), std::string::npos) << result.output;
  result =
      Run({{kOpen + "force\nsetboard 7k/Q7/6K1/8/8/8/8/8 b - - 0 1\ngo\n", 0, ""}, {"quit\n", 0, "\nmove "}});
  lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  EXPECT_EQ(lines.back().score, -100001) << result.output;
}

TEST_P(ExtendedSession, HintAndThinkingOutputSwitches) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "st 1\nnopost\ne2e4\n", 0, ""},
           {"hint\npost\nforce\nsetboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo\n", 0, "\nmove "},
           {"quit\n", 0, "1-0 {White mates}\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t answer = result.output.find("\nmove ");
  // No thinking lines under "nopost"; the hint names a legal reply.
  EXPECT_TRUE(ThinkingLines(result.output.substr(0, answer)).empty()) << result.output;
  EXPECT_TRUE(std::regex_search(result.output, std::regex("\nHint: [a-h][1-8][a-h][1-8]\n")))
      << result.output;
  EXPECT_FALSE(ThinkingLines(result.output.substr(answer + 1)).empty()) << result.output;
}

TEST_P(ExtendedSession, AnalysisFollowsTheBoardUntilExit) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{kOpen + "post\nanalyze\n", 0, ""},
                             {".\ne2e4\n", 0, "\n  3 "},
                             {"undo\n", 0, "\n  3 "},
                             {"setboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\n", 0, "\n  3 "},
                             {"new\n", 0, "a1a8"},
                             {"exit\nping 2\n", 0, "\n  3 "},
                             {"quit\n", 0, "pong 2\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("{White mates}"), std::string::npos) << result.output;
  EXPECT_TRUE(Answers(result.output).empty()) << result.output;
  // Lines for Black after e2e4, and the mate after the set-up position.
  EXPECT_TRUE(std::regex_search(result.output, std::regex("\n  \\d+ -?\\d+ \\d+ \\d+ [a-h][78]")))
      << result.output;
  EXPECT_NE(result.output.find(" 100001 "), std::string::npos) << result.output;
  // After "exit" nothing searches: the ping comes back at once, after the
  // last thinking line.
  EXPECT_GT(result.output.find("pong 2\n"), result.output.rfind("\n  ")) << result.output;
}

TEST_P(ExtendedSession, SetboardWhilePondering) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{kOpen + "hard\nst 1\ne2e4\n", 0, ""},
                             {"force\nsetboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo\n", 300, "\nHint: "},
                             {"quit\n", 0, "1-0 {White mates}\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::vector<std::string> answers = Answers(result.output);
  ASSERT_EQ(answers.size(), 2u) << result.output;
  EXPECT_EQ(answers[1], "a1a8");
  EXPECT_EQ(LogText(result), "a1a8\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, ExtendedSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
