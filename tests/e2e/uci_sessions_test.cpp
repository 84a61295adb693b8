// Sessions of the UCI protocol: the handshake (after a first line "uci",
// and with --uci), isready at once also while searching, every form of
// "go" with exactly one bestmove each, stop and ponderhit, the search's
// info lines, searchmoves, a position without moves, a mate that ends only a
// search under the clock, and bad input of every kind answered by an "info
// string" with the last good position kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

Session Uci(std::vector<Step> steps) {
  Session session;
  session.steps = std::move(steps);
  session.arguments = {"--uci"};
  return session;
}

std::vector<std::string> BestMoves(const std::string& output) { return Matching(output, "^bestmove "); }

// The moves of a "bestmove" line: the move and, when given, the one to ponder.
std::string BestMove(const std::string& line) { return line.substr(9, line.find(' ', 9) - 9); }

class UciSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(std::vector<Step> steps) { return RunToCleanExit(GetParam(), Uci(std::move(steps))); }
  Result Run(const std::string& input) { return Run({{input, 0, ""}}); }
};

TEST_P(UciSession, Handshake) {
  REQUIRE_PROGRAM(GetParam());
  const std::string options = "option name Hash type spin default 64 min 1 max " +
                              std::string(GetParam() == Program::Tarn64 ? "65536" : "1024") +
                              "\n"
                              "option name Clear Hash type button\n"
                              "option name Ponder type check default false\n"
                              "option name MultiPV type spin default 1 min 1 max 64\n"
                              "option name Move Overhead type spin default 30 min 0 max 5000\n"
                              "option name UCI_AnalyseMode type check default false\n"
                              "option name Log files type check default true\n"
                              "option name UCI_LimitStrength type check default false\n"
                              "option name UCI_Elo type spin default 2300 min 1200 max 2300\n";
  const std::string handshake = "id name Tarn 0.90 JA\nid author Ostvar\n" + options + "uciok\n";
  // Threads, after Hash, ends its range at the processors of the machine.
  const std::regex threads(
      "(option name Hash [^\n]*\n)option name Threads type spin default 1 min 1 max [1-9]\\d*\n");
  const std::string plain = Run("uci\nisready\nquit\n").output;
  EXPECT_TRUE(std::regex_search(plain, threads)) << plain;
  EXPECT_EQ(std::regex_replace(plain, threads, "$1"), handshake + "readyok\n");
  // Started as "tarn", a first line "uci" switches to UCI; the banner and
  // its prompt come first.
  Session session = Script("uci\nisready\nquit\n");
  session.as_tarn = true;
  const std::string as_tarn = RunToCleanExit(GetParam(), session).output;
  EXPECT_EQ(std::regex_replace(as_tarn, threads, "$1"), kBanner + kPrompt + "\n" + handshake + "readyok\n");
}

TEST_P(UciSession, EveryGoEndsInOneBestmove) {
  REQUIRE_PROGRAM(GetParam());
  const char* const forms[] = {
      "go depth 4",
      "go nodes 5000",
      "go movetime 300",
      "go wtime 2000 btime 2000 winc 20 binc 20",
      "go wtime 5000 btime 5000 movestogo 3",
      "go mate 2",
      "go searchmoves a2a3 h2h3 depth 4",
  };
  for (const char* go : forms) {
    const Result result = Run({{"uci\nposition startpos moves e2e4 e7e5\n" + std::string(go) + "\n", 0, ""},
                               {"isready\nquit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << go << result.output;
    const std::vector<std::string> best = BestMoves(result.output);
    ASSERT_EQ(best.size(), 1u) << go << result.output;
    EXPECT_TRUE(
        std::regex_match(best[0], std::regex("bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?")))
        << go << best[0];
    // Right before it, the last full line of the search, its move first.
    const std::vector<std::string> lines = SplitLines(result.output);
    const auto at = std::find(lines.begin(), lines.end(), best[0]);
    ASSERT_NE(at, lines.begin());
    EXPECT_NE((at - 1)->find(" pv " + BestMove(best[0])), std::string::npos) << go << result.output;
  }
  // searchmoves keeps the search to its moves.
  const Result result = Run(
      {{"uci\nposition startpos\ngo depth 5 searchmoves a2a3 h2h3\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  const std::string move = BestMove(BestMoves(result.output).at(0));
  EXPECT_TRUE(move == "a2a3" || move == "h2h3") << result.output;
}

TEST_P(UciSession, InfoLinesCarryTheirFields) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{"uci\nposition startpos\ngo depth 6\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  const std::vector<std::string> lines = Matching(result.output, "^info depth");
  ASSERT_FALSE(lines.empty()) << result.output;
  const std::regex info(
      "info depth \\d+ seldepth \\d+ multipv 1 score (cp -?\\d+|mate -?\\d+)( lowerbound| upperbound)? nodes "
      "\\d+ "
      "nps \\d+ hashfull \\d+ time \\d+ pv( [a-h][1-8][a-h][1-8][qrbn]?)+");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, info)) << line;
  // Mate in moves, negative when the engine is mated.
  const Result mating = Run(
      {{"uci\nposition fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo depth 3\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  EXPECT_NE(mating.output.find(" score mate 1 "), std::string::npos) << mating.output;
  EXPECT_EQ(BestMoves(mating.output).at(0), "bestmove a1a8");
  const Result mated = Run(
      {{"uci\nposition fen 7k/Q7/6K1/8/8/8/8/8 b - - 0 1\ngo depth 3\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  EXPECT_NE(mated.output.find(" score mate -1 "), std::string::npos) << mated.output;
}

// A mate found does not end a search to a depth: it goes on to the depth
// asked (a shorter mate may need it). Under a clock, here a fixed time of a
// minute, the search ends a ply past the mate's length.
TEST_P(UciSession, AMateEndsOnlyASearchUnderTheClock) {
  REQUIRE_PROGRAM(GetParam());
  const auto deepest = [](const std::string& output) {
    int depth = 0;
    for (const std::string& line : Matching(output, "^info depth "))
      depth = std::max(depth, std::stoi(line.substr(11)));
    return depth;
  };
  const std::string position = "uci\nposition fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1\n";
  const Result to_depth = Run({{position + "go depth 12\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  EXPECT_EQ(deepest(to_depth.output), 12) << to_depth.output;
  EXPECT_EQ(BestMoves(to_depth.output).at(0), "bestmove a1a8");
  const Result timed = Run({{position + "go movetime 60000\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  EXPECT_EQ(deepest(timed.output), 2) << timed.output;
  EXPECT_EQ(BestMoves(timed.output).at(0), "bestmove a1a8");
}

// MultiPV 4: each iteration ends with the four best root moves, each with a
// line of its own, numbered and in order of score; the best is the answer.
TEST_P(UciSession, MultiPvGivesTheBestMovesInOrder) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{"uci\nsetoption name MultiPV value 4\nposition startpos moves e2e4\ngo depth 5\n", 0, ""},
           {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::regex info(
      "^info depth 5 seldepth \\d+ multipv (\\d) score cp (-?\\d+) nodes \\d+ nps \\d+ "
      "hashfull \\d+ time \\d+ pv ([a-h][1-8][a-h][1-8])");
  // The last four lines of depth 5 before the answer.
  std::vector<std::smatch> last;
  std::vector<std::string> lines = SplitLines(result.output);
  std::vector<int> ranks, scores;
  std::vector<std::string> moves;
  for (const std::string& line : lines) {
    std::smatch m;
    if (!std::regex_search(line, m, info) || line.find("bound") != std::string::npos) continue;
    ranks.push_back(std::stoi(m[1]));
    scores.push_back(std::stoi(m[2]));
    moves.push_back(m[3]);
  }
  // The iteration's end: ranks 1, 2, 3, 4 in a row (the answer's line may follow).
  size_t end = ranks.size();
  while (end >= 4 &&
         !(ranks[end - 4] == 1 && ranks[end - 3] == 2 && ranks[end - 2] == 3 && ranks[end - 1] == 4)) {
    --end;
  }
  ASSERT_GE(end, 4u) << result.output;
  for (size_t i = end - 3; i < end; ++i) EXPECT_LE(scores[i], scores[i - 1]) << result.output;
  std::vector<std::string> four(moves.begin() + long(end) - 4, moves.begin() + long(end));
  std::sort(four.begin(), four.end());
  EXPECT_EQ(std::unique(four.begin(), four.end()), four.end()) << result.output;
  EXPECT_EQ(BestMove(BestMoves(result.output).at(0)), moves[end - 4]) << result.output;
}

// With several lines they go out only at an iteration's end, so the answer
// is the move of the last first line shown, never one of an iteration cut
// short by the clock.
TEST_P(UciSession, MultiPvAnswersWithTheLastFirstLineShown) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run({{"uci\nsetoption name MultiPV value 3\nposition startpos moves e2e4\ngo movetime 300\n", 0, ""},
           {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::regex first_line(
      "^info depth \\d+ seldepth \\d+ multipv 1 score (cp|mate) -?\\d+ nodes .* pv "
      "([a-h][1-8][a-h][1-8][qrbn]?)");
  std::string shown;
  for (const std::string& line : SplitLines(result.output)) {
    std::smatch m;
    if (std::regex_search(line, m, first_line)) shown = m[2];
  }
  ASSERT_FALSE(shown.empty()) << result.output;
  EXPECT_EQ(BestMove(BestMoves(result.output).at(0)), shown) << result.output;
}

// "time" counts milliseconds, and "nps" is worked out from it: nodes * 1000
// / time, and none while no millisecond has passed.
TEST_P(UciSession, TimeInMillisecondsAndTheSpeedFromIt) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run(
      {{"uci\nposition fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\ngo depth 5\n"
        "position startpos\ngo movetime 600\n",
        0, ""},
       {"", 0, "bestmove "},
       {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::regex figures(" nodes (\\d+) nps (\\d+) hashfull \\d+ time (\\d+) ");
  int timed = 0, off_the_tens = 0;
  for (const std::string& line : Matching(result.output, "^info depth")) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(line, m, figures)) << line;
    const long long nodes = std::stoll(m[1]), nps = std::stoll(m[2]), ms = std::stoll(m[3]);
    EXPECT_EQ(nps, ms > 0 ? nodes * 1000 / ms : 0) << line;
    if (ms > 0) ++timed;
    if (ms % 10 != 0) ++off_the_tens;
  }
  // Readings to the millisecond: not all of them whole hundredths.
  ASSERT_GE(timed, 6) << result.output;
  EXPECT_GT(off_the_tens, 0) << result.output;
}

// The clock figures of a "go": one below zero is no time left, named in an
// "info string", and the move made at once (never a search without end);
// zero figures beside a depth, as some front ends send for every move, are
// no clock, and the depth is searched; zero figures alone are no time left.
TEST_P(UciSession, ClockFiguresBelowOrAtZero) {
  REQUIRE_PROGRAM(GetParam());
  const struct {
    const char* go;
    const char* named;  // the info string, or nothing
    int depth;          // the depth of the last line, or 0: any
  } cases[] = {
      {"go wtime -5 btime -5", "info string go wtime -5: taken as no time left", 0},
      {"go wtime -1000 btime 5000 winc 0 binc 0", "info string go wtime -1000: taken as no time left", 0},
      {"go wtime 0 btime 0", "", 0},
      {"go depth 6 wtime 0 btime 0", "", 6},
      {"go depth 5 wtime 0 btime 0 winc 0 binc 0 movestogo 40", "", 5},
  };
  for (const auto& c : cases) {
    const Result result =
        Run({{"uci\nposition startpos\n" + std::string(c.go) + "\n", 0, ""}, {"quit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << c.go << result.output;
    ASSERT_EQ(BestMoves(result.output).size(), 1u) << c.go << result.output;
    if (*c.named) {
      EXPECT_NE(result.output.find(std::string(c.named) + "\n"), std::string::npos) << c.go << result.output;
    } else {
      EXPECT_EQ(Matching(result.output, "^info string").size(), 0u) << c.go << result.output;
    }
    if (c.depth > 0) {
      const std::vector<std::string> lines = Matching(result.output, "^info depth");
      ASSERT_FALSE(lines.empty()) << c.go << result.output;
      EXPECT_EQ(lines.back().rfind("info depth " + std::to_string(c.depth) + " ", 0), 0u)
          << c.go << result.output;
    }
  }
}

// The game log holds the front end's moves and the engine's own answer; an
// analysis ended by "stop" plays nothing. (Under wine the state folder is the
// wine user's, shared by every session: the Linux programs' logs are read.)
TEST_P(UciSession, GameLogHoldsTheEnginesOwnMove) {
  REQUIRE_PROGRAM(GetParam());
  Session session = Uci({{"uci\nposition startpos moves e2e4\ngo infinite\n", 0, ""},
                         {"stop\n", 0, "info depth 3 "},
                         {"go depth 3\n", 0, "bestmove "},
                         {"quit\n", 0, "bestmove "}});
  session.as_tarn = true;
  const Result result = RunToCleanExit(GetParam(), session);
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::vector<std::string> best = BestMoves(result.output);
  ASSERT_EQ(best.size(), 2u) << result.output;
  if (GetParam() == Program::TarnWin) return;
  EXPECT_EQ(ModernGameLog(result), "e2e4\n" + BestMove(best[1]) + "\n") << result.output;
}

TEST_P(UciSession, NoLegalMoveAnswersAtOnce) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run("uci\nposition fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo depth 5\n"
          "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo infinite\nquit\n");
  const std::string tail = result.output.substr(result.output.find("uciok\n") + 6);
  EXPECT_EQ(tail, "info depth 0 score mate 0\nbestmove 0000\ninfo depth 0 score cp 0\nbestmove 0000\n");
}

// "isready" while the engine searches is answered at once, and the search
// goes on; "stop" ends it with its bestmove.
TEST_P(UciSession, IsreadyWhileSearchingAndStop) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{"uci\nposition startpos\ngo infinite\n", 0, ""},
                             {"isready\n", 0, "info depth 5 "},
                             {"isready\n", 200, "readyok\n"},
                             {"stop\n", 200, "readyok\n"},
                             {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t ready = result.output.find("readyok\n");
  const size_t best = result.output.find("bestmove ");
  ASSERT_NE(best, std::string::npos) << result.output;
  EXPECT_LT(ready, best);
  EXPECT_EQ(BestMoves(result.output).size(), 1u) << result.output;
  // The search went on between the two answers and after them.
  EXPECT_FALSE(Matching(result.output.substr(ready, best - ready), "^info depth").empty()) << result.output;
}

// "isready" behind a line that waits for the search's end ("setoption"
// during "go infinite") is still answered at once; the option is taken once
// the search has ended (the next search shows two lines).
TEST_P(UciSession, IsreadyIsNotHeldUpBehindASetoption) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{"uci\nposition startpos\ngo infinite\n", 0, ""},
                             {"setoption name MultiPV value 2\nisready\n", 0, "info depth 5 "},
                             {"stop\n", 1000, ""},
                             {"go depth 3\n", 0, "bestmove "},
                             {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const size_t ready = result.output.find("readyok\n");
  const size_t best = result.output.find("bestmove ");
  ASSERT_NE(best, std::string::npos) << result.output;
  EXPECT_LT(ready, best) << result.output;
  EXPECT_EQ(BestMoves(result.output).size(), 2u) << result.output;
  EXPECT_FALSE(Matching(result.output.substr(best), "^info depth 3 seldepth \\d+ multipv 2 ").empty())
      << result.output;
}

// A line that waits for the search's end ("position" while the engine
// thinks on its clock) does not hold up a "stop" behind it: the search
// answers at once, then the position is taken.
TEST_P(UciSession, StopIsNotHeldUpBehindALineThatWaits) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run({{"uci\nposition startpos\ngo wtime 900000 btime 900000\n", 0, ""},
                             {"position startpos moves e2e4\nstop\n", 300, ""},
                             {"go depth 2\n", 0, "bestmove "},
                             {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::vector<std::string> best = BestMoves(result.output);
  ASSERT_EQ(best.size(), 2u) << result.output;
  EXPECT_TRUE(BestMove(best[1])[1] == '7' || BestMove(best[1])[1] == '8') << result.output;  // Black's
}

// "go infinite", "go ponder" and a "go" without any limit never end by
// themselves: a mate found leaves them waiting for "stop" or "ponderhit".
TEST_P(UciSession, OpenEndedSearchesWaitForTheirEnd) {
  REQUIRE_PROGRAM(GetParam());
  const std::string mate_in_one = "uci\nposition fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1\n";
  for (const char* go : {"go infinite", "go", "go ponder wtime 1000 btime 1000"}) {
    const Result result =
        Run({{mate_in_one + go + "\n", 0, ""},
             // The mate found (however slow the machine), then asked.
             {"isready\n", 100, "score mate 1 nodes"},
             {std::string(go).find("ponder") != std::string::npos ? "ponderhit\n" : "stop\n", 0, "readyok\n"},
             {"quit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << go << result.output;
    // No answer before the end was asked for.
    EXPECT_GT(result.output.find("bestmove "), result.output.find("readyok\n")) << go << result.output;
    EXPECT_EQ(BestMoves(result.output), (std::vector<std::string>{"bestmove a1a8"})) << go << result.output;
  }
}

// A pondering search taken up by "ponderhit" plays on the clock; one ended
// by "stop" answers at once.
TEST_P(UciSession, PonderhitAndStopWhilePondering) {
  REQUIRE_PROGRAM(GetParam());
  Result result = Run({{"uci\nposition startpos moves e2e4 e7e5\ngo ponder wtime 3000 btime 3000\n", 0, ""},
                       {"ponderhit\n", 300, ""},
                       {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(BestMoves(result.output).size(), 1u) << result.output;
  result = Run({{"uci\nposition startpos moves e2e4\ngo ponder wtime 600000 btime 600000\n", 0, ""},
                {"stop\n", 300, ""},
                {"quit\n", 0, "bestmove "}});
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_EQ(BestMoves(result.output).size(), 1u) << result.output;
}

TEST_P(UciSession, BadInputIsNamedAndTheLastGoodPositionKept) {
  REQUIRE_PROGRAM(GetParam());
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"position fen garbage", "info string Illegal position, the last one kept: garbage"},
      {"position fen 8/8/8/8/8/8/8/8 w - - 0 1",
       "info string Illegal position, the last one kept: 8/8/8/8/8/8/8/8 w - - 0 1"},
      {"position startpos moves e2e4 e2e4", "info string Illegal move e2e4 (move 2), the last position kept"},
      {"position startpos moves e2e4 xyzzy",
       "info string Illegal move xyzzy (move 2), the last position kept"},
      {"position", "info string position needs startpos or fen <position>"},
      {"setoption name Hash value 0", "info string Option Hash takes a whole number from 1 to "},
      {"setoption name MultiPV value many",
       "info string Option MultiPV takes a whole number from 1 to 64, not: many"},
      {"setoption name Ponder value maybe", "info string Option Ponder takes true or false, not: maybe"},
      {"setoption name Nonsense value 1", "info string Unknown option: Nonsense"},
      {"setoption value 1", "info string setoption needs: name <option> [value <value>]"},
      {"joho", "info string Unknown command: joho"},
      {"joho isready", "info string Unknown word skipped: joho\nreadyok"},
      {"debug maybe", "info string debug takes on or off"},
  };
  std::string input = "uci\nposition startpos moves d2d4\n";
  std::string expected;
  for (const auto& c : cases) {
    input += std::string(c.line) + "\n";
    expected += std::string(c.answer);
  }
  // The last good position is still d2d4's: Black to move.
  input += "go depth 2\nquit\n";
  const Result result = Run({{input, 0, ""}});
  const std::string tail = result.output.substr(result.output.find("uciok\n") + 6);
  for (const auto& c : cases) EXPECT_NE(tail.find(c.answer), std::string::npos) << c.line << "\n" << tail;
  const std::string move = BestMove(BestMoves(result.output).at(0));
  EXPECT_TRUE(move[1] == '7' || move[1] == '8') << result.output;
  // Numbers out of range in "go" are named too, and the search still answers.
  const Result go = Run(
      {{"uci\nposition startpos\ngo depth x nodes -5 movetime 200\n", 0, ""}, {"quit\n", 0, "bestmove "}});
  EXPECT_NE(go.output.find("info string go depth: not a number"), std::string::npos) << go.output;
  EXPECT_NE(go.output.find("info string go nodes: not a number"), std::string::npos) << go.output;
  EXPECT_EQ(BestMoves(go.output).size(), 1u) << go.output;
}

// A game of 5,001 plies (the knights shuffled after e2e4) fills a line of
// some 25,000 bytes: read whole, it leaves Black to move. A line too long
// to take is refused whole, and the position before it stands (Black to
// move after e2e4, where the refused line would have left White).
TEST_P(UciSession, LinesOfAnyLengthAreReadWholeOrRefusedWhole) {
  REQUIRE_PROGRAM(GetParam());
  std::string game = "position startpos moves e2e4";
  for (int i = 0; i < 1250; ++i) game += " g8f6 g1f3 f6g8 f3g1";
  std::string refused = "position startpos moves e2e4 e7e5";
  while (refused.size() < 70000) refused += " g1f3 g8f6 f3g1 f6g8";
  const struct {
    const char* name;
    std::string lines;
    const char* answer;  // "" for none
  } cases[] = {
      {"a game of 5,001 plies", game, ""},
      {"a line of 70,000 bytes", "position startpos moves e2e4\n" + refused,
       "info string Line refused: longer than 65535 bytes; nothing changed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Run({{"uci\n" + c.lines + "\ngo depth 2\n", 0, ""}, {"quit\n", 0, "bestmove "}});
    ASSERT_FALSE(result.wait_failed) << result.output.substr(0, 2000);
    const std::string tail = result.output.substr(result.output.find("uciok\n") + 6);
    EXPECT_TRUE(Matching(tail, "^info string (?!Line refused)").empty()) << tail.substr(0, 2000);
    if (*c.answer) {
      EXPECT_NE(tail.find(c.answer), std::string::npos) << tail.substr(0, 2000);
    }
    const std::string move = BestMove(BestMoves(result.output).at(0));
    EXPECT_TRUE(move[1] == '7' || move[1] == '8') << tail.substr(0, 2000);
  }
}

TEST_P(UciSession, OptionsTakeEffect) {
  REQUIRE_PROGRAM(GetParam());
  // Names in any letter case; a smaller table; the table cleared; the log
  // files off: nothing in the state folder.
  Session session =
      Uci({{"uci\nsetoption name hash value 2\nsetoption name CLEAR HASH\nsetoption name log files "
            "value false\nisready\nposition startpos moves e2e4\ngo depth 3\n",
            0, ""},
           {"quit\n", 0, "bestmove "}});
  session.as_tarn = true;
  const Result result = RunToCleanExit(GetParam(), session);
  EXPECT_EQ(Matching(result.output, "^info string").size(), 0u) << result.output;
  EXPECT_EQ(BestMoves(result.output).size(), 1u) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Programs, UciSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
