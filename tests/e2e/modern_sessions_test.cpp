// Sessions of the modern mode, the program started as "tarn" (tarn.exe):
// the start without a prompt and the feature announcement, whole-word
// commands, ping, setboard and its refusals, undo and remove, the result
// claims and draw offers, resignation, analysis, move now, the time and
// depth settings, hints, thinking lines only after "post", moves in
// coordinates, the lines answered while the engine ponders or analyses,
// pause, playother, the option settings and where the files go.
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
    "feature done=0\n"
    "feature myname=\"TARN 0.90 JA by Ostvar, Nl.\" variants=\"normal\" colors=0 reuse=1 time=1 ping=1 "
    "setboard=1 analyze=1 playother=1 pause=1 memory=1 smp=1 name=1 sigint=0 sigterm=0\n"
    "feature option=\"Resign -check 0\"\n"
    "feature option=\"Resign threshold -spin 800 100 10000\"\n"
    "feature option=\"Move Overhead -spin 30 0 5000\"\n"
    "feature option=\"Log files -check 1\"\n"
    "feature option=\"Limit Strength -check 0\"\n"
    "feature option=\"Elo -spin 2300 1200 2300\"\n"
    "feature done=1\n";
// What a front end sees first: the banner and the one prompt written before
// "xboard" was read, ended by the engine, then the announcement.
const std::string kStart = kBanner + kPrompt + "\n" + kFeatures;
const std::string kOpen = "xboard\nprotover 2\n";

std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\n";
  return out;
}

Session Tarn(std::vector<Step> steps) {
  Session session;
  session.steps = std::move(steps);
  session.as_tarn = true;
  return session;
}

struct ThinkingLine {
  int depth, score;
  long time;
  long long nodes;
  std::string moves;
};

std::vector<ThinkingLine> ThinkingLines(const std::string& output) {
  std::vector<ThinkingLine> lines;
  static const std::regex thinking("^  (\\d+) (-?\\d+) (\\d+) (\\d+)((?: \\S+)*)$");
  for (const std::string& line : SplitLines(output)) {
    std::smatch m;
    if (std::regex_match(line, m, thinking)) {
      lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stol(m[3]), std::stoll(m[4]), m[5].str()});
    }
  }
  return lines;
}

// The times a search began afresh in a stretch of output: a thinking line at
// depth 1 after a deeper one (or the first line of all).
int SearchStarts(const std::string& output) {
  int starts = 0, last = 0;
  for (const ThinkingLine& line : ThinkingLines(output)) {
    if (line.depth < last || (last == 0 && line.depth == 1)) ++starts;
    last = line.depth;
  }
  return starts;
}

class ModernSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(const std::string& input) { return RunToCleanExit(GetParam(), Tarn({{input, 0, ""}})); }
  Result Run(std::vector<Step> steps) { return RunToCleanExit(GetParam(), Tarn(std::move(steps))); }

  // The game log in the state folder. Under wine the folder is the wine
  // user's, which every session shares: it is compared for the Linux
  // programs only.
  bool HasOwnLog() const { return GetParam() != Program::TarnWin; }
  static std::string Log(const Result& result) { return ModernGameLog(result); }
};

TEST_P(ModernSession, TheNameTarnStartsTheModernMode) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run(kOpen + "quit\n").output, kStart);
  // --extended under the program's own name is the same mode.
  Session session = Script(kOpen + "quit\n");
  session.arguments = {"--extended"};
  EXPECT_EQ(RunToCleanExit(GetParam(), session).output, kStart);
  // Before "xboard" the prompt stays, and the announcement starts its line.
  EXPECT_EQ(Run("protover 2\nquit\n").output, kBanner + kPrompt + "\n" + kFeatures + kPrompt);
}

TEST_P(ModernSession, OptionsHelpVersionAndUnknown) {
  REQUIRE_PROGRAM(GetParam());
  Session session = Tarn({});
  session.arguments = {"--version"};
  Result result = RunToCleanExit(GetParam(), session);
  EXPECT_EQ(result.output, "Tarn 0.90 JA\n");
  session.arguments = {"--help"};
  result = RunToCleanExit(GetParam(), session);
  EXPECT_EQ(result.output.rfind("Usage: tarn", 0), 0u) << result.output;
  EXPECT_NE(result.output.find("--extended"), std::string::npos) << result.output;
  // An unknown option is named, with the pointer to --help; nothing starts.
  session.arguments = {"--bogus"};
  result = RunSession(GetParam(), session);
  EXPECT_EQ(result.exit_status, 2) << result.output << result.error_output;
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.error_output.find("unknown option '--bogus'"), std::string::npos) << result.error_output;
  EXPECT_EQ(result.files.size(), 0u);
}

TEST_P(ModernSession, EveryReplyOnItsOwnLineAndWholeWordsOnly) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(
      Run(kOpen + Lines({"ping 1", "variant normal", "variant suicide", "foo", "e2e5", "timeout 5",
                         "levelheaded 40 5 0", "tests x", "variant", "suicide", "quit"}))
          .output,
      kStart + Lines({"pong 1", "Error (unsupported variant): variant suicide",
                      "Error (unknown command): foo", "Illegal move: e2e5",
                      "Error (unknown command): timeout 5", "Error (unknown command): levelheaded 40 5 0",
                      "Error (unknown command): tests x", "Error (unknown command): suicide"}));
}

// A line too long to take is refused whole: cut, its head would have set up
// a bare-kings board with White to move and its tail been an unknown word.
TEST_P(ModernSession, ALineTooLongIsRefusedWhole) {
  REQUIRE_PROGRAM(GetParam());
  const std::string overlong = "setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1" + std::string(70000, ' ') + "x";
  EXPECT_EQ(Run(kOpen + "force\ne2e4\n" + overlong + "\n" + Lines({"e7e5", "ping 1", "quit"})).output,
            kStart + Lines({"Error (line longer than 65535 bytes): the line is refused whole", "pong 1"}));
}

TEST_P(ModernSession, WordsTakenWithoutAReply) {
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
                                           "resume",
                                           "pause",
                                           "ponder off",
                                           "option Resign=1",
                                           "quit"}));
  EXPECT_EQ(result.output, kStart);
}

TEST_P(ModernSession, BookAndOptionsAnswers) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run(kOpen + Lines({"bk", "option Nonsense=1", "option Resign threshold=50", "option Resign=maybe",
                         "option Log files=0", "ponder sometimes", "memory x", "quit"}));
  EXPECT_EQ(
      result.output,
      kStart + Lines({"", "Error (unknown option): Nonsense", "Error (bad value for Resign threshold): 50",
                      "Error (bad value for Resign): maybe", "Error (on or off): ponder sometimes",
                      "Error (memory in MB): memory x"}));
}

TEST_P(ModernSession, ResultClaimsUseBracesOnTheirOwnLine) {
  REQUIRE_PROGRAM(GetParam());
  const struct {
    const char* input;
    const char* claim;
  } cases[] = {
      {"force\nf2f3\ne7e5\ng2g4\nd8h4\n", "0-1 {Black mates}\n"},
      {"force\nsetboard 7k/4Q3/6K1/8/8/8/8/8 w - - 0 1\ne7f7\n", "1/2-1/2 {Stalemate}\n"},
      // The move counters count: after 99 reversible plies the next one draws.
      {"force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 99 70\nh1h2\n", "1/2-1/2 {Draw by fifty-move rule}\n"},
      {"force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 98 70\nh1h2\n", ""},
      {"force\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 0 1\nh1h2\ne8d8\nh2h1\nd8e8\nh1h2\ne8d8\nh2h1\nd8e8\n",
       "1/2-1/2 {Draw by repetition}\n"},
      // No mate can come: kings alone, a minor piece, bishops of one colour.
      {"force\nsetboard 4k3/8/8/8/8/8/3r4/4K3 w - - 0 1\ne1d2\n", "1/2-1/2 {Insufficient material}\n"},
      {"force\nsetboard 4k3/8/8/8/8/8/3r4/4KN2 w - - 0 1\ne1d2\n", "1/2-1/2 {Insufficient material}\n"},
      {"force\nsetboard 4k3/8/8/8/8/b7/3r4/2B1K3 w - - 0 1\ne1d2\n", "1/2-1/2 {Insufficient material}\n"},
      // Bishops on both colours, or two knights, can still mate.
      {"force\nsetboard 4k3/8/8/8/8/1b6/3r4/2B1K3 w - - 0 1\ne1d2\n", ""},
      {"force\nsetboard 4k3/8/8/8/8/8/3r4/2N1KN2 w - - 0 1\ne1d2\n", ""},
      // Asked to move when the game is over, the engine claims again.
      {"setboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo\nsetboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo\n",
       "1-0 {White mates}\n1/2-1/2 {Stalemate}\n"},
      // The engine plays Black and is mated by the opponent's move.
      {"new\nsetboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\na1a8\n", "1-0 {White mates}\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(kOpen + c.input + "quit\n").output, kStart + c.claim) << c.input;
  }
}

// A draw claimed is not the end of the engine's play: a front end that
// does not take the claim goes on, and the engine answers its moves.
TEST_P(ModernSession, DrawClaimsLeaveTheEnginePlaying) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run(
      {{kOpen + "st 1\nforce\nsetboard 4k3/8/8/8/8/8/8/4K2R w - - 0 1\nh1h2\ne8d8\nh2h1\nd8e8\nh1h2\ne8d8\n"
                "h2h1\nplayother\nd8e8\n",
        0, ""},
       {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_NE(result.output.find("\n1/2-1/2 {Draw by repetition}\nmove "), std::string::npos) << result.output;
}

TEST_P(ModernSession, SetboardTakesTheWholePosition) {
  REQUIRE_PROGRAM(GetParam());
  // Castling right, en-passant target and side to move all come from the text.
  Result result = Run(kOpen + "force\nsetboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1\ne1g1\nquit\n");
  EXPECT_EQ(result.output, kStart);
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e1g1\n");
  }
  result =
      Run(kOpen +
          "force\nsetboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1\nwhite\nsetboard 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1\n"
          "white\ne5d6\nundo\nquit\n");
  // A "white" with White already on move keeps the en-passant right and the
  // moves to take back.
  EXPECT_EQ(result.output, kStart);
  result = Run(kOpen + "force\ne2e4\nsetboard 4k3/8/8/8/8/8/8/4K2R b - - 0 1\ne8d8\nh1h8\nquit\n");
  EXPECT_EQ(result.output, kStart);
  // The log starts afresh with the position.
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e8d8\nh1h8\n");
  }
}

TEST_P(ModernSession, RefusedPositionsAreNamedAndLeaveNoGame) {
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
  std::string input = kOpen + "force\ne2e4\n";
  std::string expected = kStart;
  for (const char* fen : refused) {
    input += std::string("setboard ") + fen + "\n";
    expected += std::string("tellusererror Illegal position: ") + fen + "\n";
  }
  // Until "new" or a position that is taken there is no game to play on.
  input += "e7e5\ngo\nplayother\nundo\nnew\ne2e4\nquit\n";
  expected += Lines({"Illegal move: e7e5", "Error (no position): go", "Error (no position): playother",
                     "Error (no position): undo"});
  const Result result = Run(input);
  EXPECT_EQ(result.output, expected);
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e2e4\n");
  }
}

// PyChess ends an analysis with "exit" and an empty board: the refusal names
// that board, which PyChess recognises as its own and does not show.
TEST_P(ModernSession, AnalysisStoppedTheWayPyChessStopsIt) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "post\nanalyze\n", 0, ""},
           {"exit\nsetboard 8/8/8/8/8/8/8/8 w - - 0 1\n", 0, "\n  3 "},
           {"setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\nanalyze\n", 0,
            "tellusererror"},
           {"exit\nquit\n", 0, "\n  3 "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_NE(result.output.find("\ntellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
  // The second analysis is Black's, after 1. e4.
  const std::string second = result.output.substr(result.output.find("tellusererror"));
  EXPECT_TRUE(std::regex_search(second, std::regex("\n  \\d+ -?\\d+ \\d+ \\d+ [a-h][78]"))) << result.output;
}

TEST_P(ModernSession, UndoAndRemoveTakeMovesBack) {
  REQUIRE_PROGRAM(GetParam());
  Result result = Run(kOpen + "force\nundo\nremove\ne2e4\ne7e5\ng1f3\nundo\nb1c3\nquit\n");
  EXPECT_EQ(result.output,
            kStart + "Error (no move to take back): undo\nError (no move to take back): remove\n");
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e2e4\ne7e5\nb1c3\n");
  }
  // Remove after a mate: the mating move and the one before it.
  result = Run(kOpen + "force\nf2f3\ne7e5\ng2g4\nd8h4\nremove\ng2g3\nd8h4\nquit\n");
  EXPECT_EQ(result.output, kStart + "0-1 {Black mates}\n");
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "f2f3\ne7e5\ng2g3\nd8h4\n");
  }
}

TEST_P(ModernSession, RemoveGoesOnPlayingTheSameColour) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "st 1\ne2e4\n", 0, ""}, {"remove\nd2d4\n", 0, "\nmove "}, {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(Answers(result.output).size(), 2u) << result.output;
  if (HasOwnLog()) {
    EXPECT_EQ(SplitLines(Log(result)).at(0), "d2d4");
  }
}

// What xboard sends for an en-passant capture and two take-backs when the
// engine plays White: the board stays in step throughout.
TEST_P(ModernSession, MachineWhiteWithEnPassantAndTakeBacks) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "new\nrandom\nlevel 40 5 0\nforce\ne2e4\nd7d5\ne4e5\nf7f5\ntime 30000\notim 30000\ngo\n",
            0, ""},
           {"force\nundo\ne5f6\nundo\nundo\nping 3\n", 0, "\nmove "},
           {"f7f5\ne5f6\ng7f6\nping 4\nquit\n", 0, "pong 3\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Illegal"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("pong 4\n"), std::string::npos) << result.output;
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e2e4\nd7d5\ne4e5\nf7f5\ne5f6\ng7f6\n");
  }
}

TEST_P(ModernSession, PingsAreAnsweredInOrderAfterTheMove) {
  REQUIRE_PROGRAM(GetParam());
  // A hundred pings while the engine is on move: every answer after the
  // move, in order.
  std::string pings, pongs;
  for (int i = 1; i <= 100; ++i) {
    pings += "ping " + std::to_string(i) + "\n";
    pongs += "pong " + std::to_string(i) + "\n";
  }
  const Result result = Run({{kOpen + "st 1\ne2e4\n" + pings, 0, ""}, {"quit\n", 0, "pong 100\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t answer = result.output.find("\nmove ");
  ASSERT_NE(answer, std::string::npos) << result.output;
  EXPECT_EQ(result.output.substr(answer + 1 + result.output.substr(answer + 1).find('\n') + 1), pongs);
}

// Lines that change nothing are answered while the engine ponders, and the
// pondering search goes on: no search starts again from depth 1.
TEST_P(ModernSession, PonderingGoesOnThroughLinesThatChangeNothing) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{kOpen + "post\nhard\nst 1\ne2e4\n", 0, ""},
                             {"ping 9\ntime 500\notim 500\nhint\n.\nbk\npost\n", 500, "\nHint: "},
                             {"ping 10\n", 300, "pong 9\n"},
                             {"force\nquit\n", 0, "pong 10\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::string pondering = result.output.substr(result.output.find("\nHint: "));
  EXPECT_EQ(SearchStarts(pondering), 1) << pondering;
  EXPECT_TRUE(std::regex_search(pondering,
                                std::regex("\nstat01: \\d+ \\d+ \\d+ \\d+ \\d+( [a-h][1-8][a-h][1-8])?\n")))
      << pondering;
  EXPECT_EQ(Answers(result.output).size(), 1u) << result.output;
}

TEST_P(ModernSession, MoveNowAnswersWithTheBestMoveSoFar) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{kOpen + "post\n?\nst 1000\ne2e4\n", 0, ""}, {"?\n", 0, "\n  4 "}, {"?\nquit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  ASSERT_EQ(Answers(result.output).size(), 1u) << result.output;
  const std::string before = result.output.substr(0, result.output.find("\nmove "));
  EXPECT_NE(before.find(" " + Answers(result.output)[0]), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
}

TEST_P(ModernSession, ThinkingLinesOnlyAfterPostAndMovesInCoordinates) {
  REQUIRE_PROGRAM(GetParam());
  // Castling is written as the king's move, in the answer and in the line
  // (an opening whose king has nothing better to do).
  const char* castles = "setboard rn1qk2r/pbppbppp/1p2pn2/8/2PP4/5NP1/PP2PPBP/RNBQK2R w KQkq - 2 6\n";
  Result result = Run({{kOpen + "sd 5\n" + castles + "go\n", 0, ""},
                       // A new table first, so that the second search repeats the
                       // first, castling the same way.
                       {"memory 32\npost\nforce\n" + std::string(castles) + "go\n", 0, "\nmove "},
                       {"printmove 24964\nquit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t first = result.output.find("\nmove ");
  EXPECT_TRUE(ThinkingLines(result.output.substr(0, first)).empty()) << result.output;
  // Both searches castle, the same way, written as the king's move in the
  // answer and at the head of the last line.
  const std::vector<ThinkingLine> lines = ThinkingLines(result.output.substr(first));
  ASSERT_FALSE(lines.empty()) << result.output;
  const std::vector<std::string> answers = Answers(result.output);
  ASSERT_EQ(answers.size(), 2u) << result.output;
  for (const std::string& answer : answers)
    EXPECT_TRUE(answer == "e1g1" || answer == "e1c1") << result.output;
  EXPECT_EQ(lines.back().moves.substr(0, 5), " " + answers[1]) << result.output;
  EXPECT_NE(result.output.find("\ne1g1\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("O-O"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(" !"), std::string::npos) << result.output;
}

TEST_P(ModernSession, FixedTimeAndDepth) {
  REQUIRE_PROGRAM(GetParam());
  Result result = Run({{kOpen + "post\nlevel 0 10 0\nst 1\ne2e4\n", 0, ""}, {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  std::vector<ThinkingLine> lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  long last = 0;
  for (const ThinkingLine& line : lines) {
    EXPECT_GE(line.time, last) << result.output;
    last = line.time;
  }
  EXPECT_LE(last, 150) << result.output;
  // "sd" until "new".
  result = Run({{kOpen + "post\nsd 3\nlevel 0 5 0\ne2e4\n", 0, ""},
                {"new\nsd 2\nnew\nlevel 0 1 0\nst 1\ne2e4\n", 0, "\nmove "},
                {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t second = result.output.find("\nmove ");
  lines = ThinkingLines(result.output.substr(0, second));
  ASSERT_FALSE(lines.empty()) << result.output;
  EXPECT_EQ(lines.back().depth, 3) << result.output;
  EXPECT_GT(ThinkingLines(result.output.substr(second)).back().depth, 3) << result.output;
}

// "st" takes a fraction of a second, and "st 0" is the shortest time the
// clock gives: the move comes long before a second and a half has passed,
// so that a "." sent then finds no search to report on.
TEST_P(ModernSession, FixedTimeTakesFractionsOfASecond) {
  REQUIRE_PROGRAM(GetParam());
  for (const char* st : {"st 0.3", "st 0"}) {
    const Result result = Run({{kOpen + "post\n" + st + "\n", 0, ""},
                               {"e2e4\n", 0, "feature done=1\n"},
                               {".\n", 1500, ""},
                               {"quit\n", 0, "\nmove "}});
    ASSERT_FALSE(result.wait_failed) << st << result.output;
    EXPECT_EQ(result.output.find("stat01: "), std::string::npos) << st << result.output;
    EXPECT_FALSE(ThinkingLines(result.output).empty()) << st << result.output;
  }
}

TEST_P(ModernSession, MateScoresAsTheProtocolAsks) {
  REQUIRE_PROGRAM(GetParam());
  Result result = Run({{kOpen + "post\nforce\nsetboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo\n", 0, ""},
                       {"quit\n", 0, "\nmove "}});
  std::vector<ThinkingLine> lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  EXPECT_EQ(lines.back().score, 100001) << result.output;
  EXPECT_NE(result.output.find("\nmove a1a8\n1-0 {White mates}\n"), std::string::npos) << result.output;
  result = Run({{kOpen + "post\nforce\nsetboard 7k/Q7/6K1/8/8/8/8/8 b - - 0 1\ngo\n", 0, ""},
                {"quit\n", 0, "\nmove "}});
  lines = ThinkingLines(result.output);
  ASSERT_FALSE(lines.empty()) << result.output;
  EXPECT_EQ(lines.back().score, -100001) << result.output;
}

TEST_P(ModernSession, AnalysisFollowsTheBoardAndAnswersWhileItRuns) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{kOpen + "post\nanalyze\n", 0, ""},
                             {".\nping 1\nhint\n", 0, "\n  3 "},
                             {"e2e4\n", 0, "stat01: "},
                             {"undo\n", 0, "\n  3 "},
                             {"setboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1\n", 0, "\n  3 "},
                             {"new\n", 0, "a1a8"},
                             {"exit\nping 2\n", 0, "\n  3 "},
                             {"quit\n", 0, "pong 2\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(result.output.find("Error"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("{White mates}"), std::string::npos) << result.output;
  EXPECT_TRUE(Answers(result.output).empty()) << result.output;
  // ".", the ping and the hint did not start the analysis again.
  const std::string first = result.output.substr(0, result.output.find("stat01: "));
  const std::string until_move = result.output.substr(0, result.output.find("\n  1 ", first.size()));
  EXPECT_EQ(SearchStarts(until_move), 1) << result.output;
  EXPECT_NE(result.output.find("pong 1\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(" 100001 "), std::string::npos) << result.output;
  EXPECT_GT(result.output.find("pong 2\n"), result.output.rfind("\n  ")) << result.output;
}

// Lines written with "analyze" in one go, before its search has begun: the
// ones an analysis answers as it runs are answered by it, once each, and
// an "exit" ends the analysis before it has begun.
TEST_P(ModernSession, LinesThatComeWithAnalyzeAreAnsweredByTheAnalysis) {
  REQUIRE_PROGRAM(GetParam());
  Session session =
      Tarn({{kOpen + "new\nforce\npost\nanalyze\n.\nping 1\n", 0, ""}, {"exit\nquit\n", 0, "stat01: "}});
  session.timeout_ms = 15000;
  const Result result = RunToCleanExit(GetParam(), session);
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(Matching(result.output, "^stat01: \\d+ \\d+ \\d+ \\d+ 20( [a-h][1-8][a-h][1-8])?$").size(), 1u)
      << result.output;
  EXPECT_EQ(Matching(result.output, "^pong 1$").size(), 1u) << result.output;
  const Result ended = Run(
      {{kOpen + "new\nforce\npost\nanalyze\nexit\nping 1\n", 0, ""}, {"ping 2\nquit\n", 300, "pong 1\n"}});
  ASSERT_FALSE(ended.wait_failed) << ended.output;
  EXPECT_TRUE(ThinkingLines(ended.output).empty()) << ended.output;
  EXPECT_EQ(Matching(ended.output, "^pong [12]$").size(), 2u) << ended.output;
}

// "tracepv" only reads the game: answered at once while the engine analyses
// or ponders (searches that end only on a later line), so the ping behind
// it is never held.
TEST_P(ModernSession, TracepvDuringAnalysisOrPonderingHoldsNoPing) {
  REQUIRE_PROGRAM(GetParam());
  const struct {
    const char* name;
    const char* start;
    const char* started;  // output that shows the search runs
    const char* end;
  } cases[] = {
      {"analysis", "post\nanalyze\n", "\n  2 ", "exit\nquit\n"},
      {"pondering", "post\nhard\nst 1\ne2e4\n", "\nmove ", "quit\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session = Tarn({{kOpen + c.start, 0, ""},
                            {"tracepv g1f3\ntracepv e2e5\nping 1\n", 100, c.started},
                            {c.end, 0, "pong 1\n"}});
    session.timeout_ms = 15000;
    const Result result = RunToCleanExit(GetParam(), session);
    ASSERT_FALSE(result.wait_failed) << result.output;
    EXPECT_LT(result.output.find("Invalid move: e2e5\npong 1\n"), result.output.size()) << result.output;
  }
}

TEST_P(ModernSession, PauseHoldsTheSearchUntilResume) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{kOpen + "post\nst 2\ne2e4\n", 0, ""},
                             {"pause\n", 0, "\n  3 "},
                             {"resume\nping 1\n", 2500, ""},
                             {"quit\n", 0, "pong 1\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  // The two and a half seconds paused are not the search's: it answers
  // after its two seconds of thinking, with the ping after the move.
  const size_t answer = result.output.find("\nmove ");
  ASSERT_NE(answer, std::string::npos) << result.output;
  EXPECT_GT(result.output.find("pong 1\n"), answer) << result.output;
  const std::vector<ThinkingLine> lines = ThinkingLines(result.output.substr(0, answer));
  ASSERT_FALSE(lines.empty()) << result.output;
  EXPECT_LE(lines.back().time, 220) << result.output;
}

TEST_P(ModernSession, PlayOtherPondersAndAnswersTheMove) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{kOpen + "hard\nst 1\nforce\ne2e4\ne7e5\nplayother\n", 0, ""},
                             {"g1f3\n", 500, ""},
                             {"quit\n", 0, "\nmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::vector<std::string> answers = Answers(result.output);
  ASSERT_EQ(answers.size(), 1u) << result.output;
  EXPECT_TRUE(answers[0][1] == '7' || answers[0][1] == '8') << result.output;  // a Black move
}

TEST_P(ModernSession, DrawOffersAfterMoveFortyWhenNoBetterThanLevel) {
  REQUIRE_PROGRAM(GetParam());
  const struct {
    const char* fen;
    bool offers;
  } cases[] = {
      {"4k3/7r/7p/8/8/8/R7/4K3 w - - 0 45", true},   // a pawn down, after move 40
      {"4k3/7r/7p/8/8/8/R7/4K3 w - - 0 20", false},  // the same before move 40
      {"4k3/7r/7p/8/8/8/Q7/4K3 w - - 0 45", false},  // the queen for a rook
  };
  for (const auto& c : cases) {
    const Result result = Run({{kOpen + "st 1\nforce\nsetboard " + c.fen + "\ngo\n", 0, ""},
                               {"draw\n", 0, "\nmove "},
                               {"quit\n", 300, ""}});
    ASSERT_FALSE(result.wait_failed) << result.output;
    EXPECT_EQ(result.output.find("\noffer draw\n") != std::string::npos, c.offers) << c.fen << result.output;
  }
}

TEST_P(ModernSession, ResignsOnlyWhenAskedTo) {
  REQUIRE_PROGRAM(GetParam());
  // Black's king and pawn against a queen and rook.
  const std::string lost = "setboard 4k3/4p3/8/8/8/8/1Q6/R3K3 b - - 0 30\n";
  Result result = Run({{kOpen + "option Resign=1\nst 1\nforce\n" + lost + "go\n", 0, ""},
                       {"b2b4\n", 0, "\nmove "},
                       {"quit\n", 0, "\nresign\n"}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(Answers(result.output).size(), 2u) << result.output;
  result = Run(
      {{kOpen + "st 1\nforce\n" + lost + "go\n", 0, ""}, {"b2b4\n", 0, "\nmove "}, {"quit\n", 0, "\nmove "}});
  EXPECT_EQ(result.output.find("resign"), std::string::npos) << result.output;
}

TEST_P(ModernSession, FilesGoToTheStateFolderOrNowhere) {
  REQUIRE_PROGRAM(GetParam());
  Result result = Run(kOpen + "force\ne2e4\nquit\n");
  EXPECT_EQ(result.files.count("log.txt"), 0u);
  EXPECT_EQ(result.files.count("error.txt"), 0u);
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e2e4\n");
    EXPECT_EQ(result.files.count("state/tarn/error.txt"), 1u);
  }
  // With the files off nothing is written; turned on, the log has the game.
  result = Run(kOpen + "option Log files=0\nforce\ne2e4\nquit\n");
  EXPECT_EQ(result.files.count("log.txt"), 0u);
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "");
  }
  result = Run(kOpen + "option Log files=0\nforce\ne2e4\noption Log files=1\ne7e5\nquit\n");
  if (HasOwnLog()) {
    EXPECT_EQ(Log(result), "e2e4\ne7e5\n");
  }
  // The hash file stays in the working folder.
  result = Run(kOpen + "dumphash\nquit\n");
  EXPECT_EQ(result.files.count("hash"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Programs, ModernSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
