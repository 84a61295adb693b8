// Thinking lines, the speed estimate and the end-of-search report.
#include <gtest/gtest.h>

#include <string>

#include "board/new_game.h"
#include "driver/engine_state.h"
#include "driver/notation.h"
#include "driver/platform.h"
#include "movegen/tables.h"
#include "search/search_state.h"
#include "search/statistics.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class StatisticsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  void SetUp() override {
    NewGame();
    xboard_mode = 0;
    search_nodes = quiesce_nodes = leaf_nodes = hash_hits = 0;
    fail_high = fail_high_first = fail_high_hash = fail_high_null = 0;
    branch_factor = 0;
  }
  void TearDown() override { xboard_mode = 0; }
  Move M(const char* text) { return ParseMove(game_position, text); }
};

TEST_F(StatisticsTest, ThinkingLines) {
  const Move e2e4 = M("e2e4");
  const Move e7e5 = MoveWord(52, 36, PAWN, 0, 0);
  const Move g1f3 = M("g1f3");
  struct Case {
    int depth, score;
    int64_t nodes;
    Move line[5];
    const char* expected;
  } cases[] = {
      {4, 25, 5321, {e2e4, e7e5, g1f3, 0, 0}, "  4 25 0 5321 e2e4 e7e5 g1f3\n"},
      {3, -17, 40, {e2e4, 0, PV_HASH_MARK, 0, 0}, "  3 -17 0 40 e2e4 !\n"},
      {7, 5, 99, {e2e4, e7e5, 0, PV_HASH_MARK, 0}, "  7 5 0 99 e2e4 e7e5 !\n"},
      {2, 9999, 12, {WHITE_OO_MOVE, BLACK_OOO_MOVE, 0, 0, 0}, "  2 9999 0 12 O-O O-O-O\n"},
      {1, 0, 1, {0, 0, 0, 0, 0}, "  1 0 0 1\n"},
      // Counts beyond 32 bits print in full.
      {12, 31, 3000000007LL, {g1f3, 0, 0, 0, 0}, "  12 31 0 3000000007 g1f3\n"},
  };
  for (const Case& c : cases) {
    search_nodes = c.nodes;
    CaptureStdout();
    PrintThinking(c.depth, c.score, c.line);
    EXPECT_EQ(GetCapturedStdout(), c.expected);
  }
}

TEST_F(StatisticsTest, LongestLineFits) {
  Move line[PV_LENGTH] = {};
  for (int i = 0; i < 21; ++i) line[i] = MoveWord(52, 60, PAWN, 0, QUEEN);
  line[22] = 0;
  CaptureStdout();
  PrintThinking(19, 1, line);
  std::string expected = "  19 1 0 0";
  for (int i = 0; i < 21; ++i) expected += " e7e8q";
  EXPECT_EQ(GetCapturedStdout(), expected + "\n");
}

TEST_F(StatisticsTest, ReportFiguresAndZeroDivisors) {
  search_nodes = 1000;
  hash_hits = 250;
  fail_high = 100;
  fail_high_first = 80;
  quiesce_nodes = 600;
  branch_factor = 3.5;
  CaptureStdout();
  EndOfSearchReport(CpuSeconds(), WallClockMs() - 2000);
  std::string out = GetCapturedStdout();
  EXPECT_NE(out.find("\nNodes: 1000  CPU seconds: "), std::string::npos) << out;
  EXPECT_NE(out.find("\nHashtable hits: 250 (25.00%), branch factor: 3.50\n"), std::string::npos);
  EXPECT_NE(out.find("\nFail-high: 10.00%, fail-high-first: 8.00% (quotient=80.00%), quiet: 60.00%\n"),
            std::string::npos);

  // Nothing counted: every quotient with a zero divisor prints as 0.00.
  SetUp();
  CaptureStdout();
  EndOfSearchReport(CpuSeconds() + 1.0, WallClockMs());
  out = GetCapturedStdout();
  EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  EXPECT_EQ(out.find("inf"), std::string::npos) << out;
  EXPECT_NE(out.find("Nodes: 0  CPU seconds: "), std::string::npos) << out;
  EXPECT_NE(out.find("Hashtable hits: 0 (0.00%), branch factor: 0.00\n"), std::string::npos);
  EXPECT_NE(out.find("Fail-high: 0.00%, fail-high-first: 0.00% (quotient=0.00%), quiet: 0.00%\n"),
            std::string::npos);
}

TEST_F(StatisticsTest, SpeedEstimateIsTheMeanOfTheSamples) {
  nps_sum = 0;
  nps_samples = 0;
  // 100 seconds of wall time: a few nodes give small, exact samples.
  struct Step {
    int64_t nodes;
    int xboard;
    const char* printed;
    unsigned long estimate;
  } steps[] = {
      {350, 0, "New NPS value: 3\n", 3},   // 350 * 1000 / 100000
      {750, 1, "", 5},                     // sample 7; xboard mode prints nothing
      {0, 0, "New NPS value: 5\n", 5},     // sample 0 changes nothing
      {1250, 0, "New NPS value: 7\n", 7},  // sample 12: (3 + 7 + 12) / 3 by integer division
  };
  for (const Step& s : steps) {
    SetUp();
    xboard_mode = s.xboard;
    search_nodes = s.nodes;
    CaptureStdout();
    EndOfSearchReport(CpuSeconds(), WallClockMs() - 100000);
    const std::string out = GetCapturedStdout();
    EXPECT_EQ(out.substr(0, std::string(s.printed).size()), s.printed) << out;
    if (s.xboard) {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(nps_estimate, s.estimate);
  }
  EXPECT_EQ(nps_samples, 3u);
  EXPECT_EQ(nps_sum, 22u);
}

}  // namespace
