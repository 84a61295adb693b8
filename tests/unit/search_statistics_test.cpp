// Thinking lines in both forms, the speed estimate and the end-of-search
// report.
#include <gtest/gtest.h>

#include <string>

#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "search/statistics.h"
#include "search/thinking_line.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class StatisticsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  void SetUp() override { result = SearchResult(); }
  Move M(const char* text) { return ParseMove(InitialPosition(), text); }
  static std::string Line(int depth, int score, int64_t nodes, const Move* line, ThinkingStyle style = {},
                          long time = 0) {
    const ThinkingReport report = {depth, score, nodes, line, ThinkingEvent::NEW_BEST, 1, depth};
    char buffer[THINKING_LINE_SIZE];
    return FormatThinkingLine(report, style, time, buffer);
  }
  // The report after result, wall_ms after its start, with its lines.
  std::string Report(uint32_t wall_ms, double cpu_seconds = 0.5, int print_lines = 1) {
    CaptureStdout();
    ReportSearchEnd(speed, result, cpu_seconds, wall_ms, print_lines);
    return GetCapturedStdout();
  }

  SearchResult result;
  SpeedEstimate speed;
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
      {4, 25, 5321, {e2e4, e7e5, g1f3, 0, 0}, "  4 25 0 5321 e2e4 e7e5 g1f3"},
      {3, -17, 40, {e2e4, 0, PV_HASH_MARK, 0, 0}, "  3 -17 0 40 e2e4 !"},
      {7, 5, 99, {e2e4, e7e5, 0, PV_HASH_MARK, 0}, "  7 5 0 99 e2e4 e7e5 !"},
      {2, 9999, 12, {WHITE_OO_MOVE, BLACK_OOO_MOVE, 0, 0, 0}, "  2 9999 0 12 O-O O-O-O"},
      {1, 0, 1, {0, 0, 0, 0, 0}, "  1 0 0 1"},
      // Counts beyond 32 bits print in full.
      {12, 31, 3000000007LL, {g1f3, 0, 0, 0, 0}, "  12 31 0 3000000007 g1f3"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.depth, c.score, c.nodes, c.line), c.expected);
}

// The other form: the time field as given, mate scores in moves, castling
// as the king's move, each chosen on its own.
TEST_F(StatisticsTest, ThinkingLineStyles) {
  // A whole row, as the search hands lines over: the mark is looked for
  // behind the 0 that ends the moves.
  const Move castle[PV_LENGTH] = {WHITE_OO_MOVE, BLACK_OOO_MOVE, 0};
  struct Case {
    int score;
    ThinkingStyle style;
    long time;
    const char* expected;
  } cases[] = {
      {9999, {1, 0, 0}, 250, "  2 100001 250 12 O-O O-O-O"},  // mates at ply 1
      {9996, {1, 0, 0}, 0, "  2 100002 0 12 O-O O-O-O"},      // at ply 4
      {-9997, {1, 0, 0}, 7, "  2 -100001 7 12 O-O O-O-O"},    // mated at ply 3
      {-10000, {1, 0, 0}, 7, "  2 -100000 7 12 O-O O-O-O"},   // mated at the root
      {8999, {1, 0, 0}, 0, "  2 8999 0 12 O-O O-O-O"},        // no mate score
      {9999, {0, 1, 0}, 0, "  2 9999 0 12 e1g1 e8c8"},        // centipawns, king moves
      {-40, {1, 1, 0}, 31, "  2 -40 31 12 e1g1 e8c8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(2, c.score, 12, castle, c.style, c.time), c.expected) << c.score;
}

TEST_F(StatisticsTest, LongestLineFits) {
  Move line[PV_LENGTH] = {};
  for (int i = 0; i < 21; ++i) line[i] = MoveWord(52, 60, PAWN, 0, QUEEN);
  line[22] = 0;
  std::string expected = "  19 1 0 0";
  for (int i = 0; i < 21; ++i) expected += " e7e8q";
  EXPECT_EQ(Line(19, 1, 0, line), expected);
}

TEST_F(StatisticsTest, ReportFiguresAndZeroDivisors) {
  result.counters.search_nodes = 1000;
  result.counters.hash_hits = 250;
  result.counters.fail_high = 100;
  result.counters.fail_high_first = 80;
  result.counters.quiesce_nodes = 600;
  result.branch_factor = 3.5;
  std::string out = Report(2000);
  EXPECT_NE(out.find("\nNodes: 1000  CPU seconds: "), std::string::npos) << out;
  EXPECT_NE(out.find("\nHashtable hits: 250 (25.00%), branch factor: 3.50\n"), std::string::npos);
  EXPECT_NE(out.find("\nFail-high: 10.00%, fail-high-first: 8.00% (quotient=80.00%), quiet: 60.00%\n"),
            std::string::npos);

  // Nothing counted: every quotient with a zero divisor prints as 0.00.
  SetUp();
  out = Report(0, 0.0);
  EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  EXPECT_EQ(out.find("inf"), std::string::npos) << out;
  EXPECT_NE(out.find("Nodes: 0  CPU seconds: "), std::string::npos) << out;
  EXPECT_NE(out.find("Hashtable hits: 0 (0.00%), branch factor: 0.00\n"), std::string::npos);
  EXPECT_NE(out.find("Fail-high: 0.00%, fail-high-first: 0.00% (quotient=0.00%), quiet: 0.00%\n"),
            std::string::npos);
}

TEST_F(StatisticsTest, SpeedEstimateIsTheMeanOfTheSamples) {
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
    result.counters.search_nodes = s.nodes;
    const std::string out = Report(100000, 0.5, !s.xboard);
    EXPECT_EQ(out.substr(0, std::string(s.printed).size()), s.printed) << out;
    if (s.xboard) {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(speed.nps, s.estimate);
  }
  EXPECT_EQ(speed.samples, 3u);
  EXPECT_EQ(speed.sum, 22u);
}

// A search ended by waiting input, or one for pondering, reports that it
// was aborted (only where lines are written) and takes no speed sample.
TEST_F(StatisticsTest, AbortedSearchesReportOnlyThat) {
  struct Case {
    int pondering, ended_by_input, print_lines;
    const char* printed;
  } cases[] = {
      {1, 0, 1, "Search aborted\n"},
      {0, 1, 1, "Search aborted\n"},
      {1, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    result.counters.search_nodes = 123456;
    result.pondering = c.pondering;
    result.ended_by_input = c.ended_by_input;
    const uint32_t samples = speed.samples;
    EXPECT_EQ(Report(1000, 0.5, c.print_lines), c.printed);
    EXPECT_EQ(speed.samples, samples);
  }
}

}  // namespace
