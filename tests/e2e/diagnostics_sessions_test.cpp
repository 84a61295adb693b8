// Sessions of the engine's own commands: the board, the evaluation, move
// words, line tests, move files, the search test over a game file and the
// hash file.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

std::string InitialBoard() {
  const std::string border = " +--+--+--+--+--+--+--+--+\n";
  std::string board = "   a  b  c  d  e  f  g  h\n";
  board += border + "8|*R|*N|*B|*Q|*K|*B|*N|*R|8\n";
  board += border + "7|*p|*p|*p|*p|*p|*p|*p|*p|7\n";
  for (char rank = '6'; rank >= '3'; --rank) {
    board += border + rank + "|  |  |  |  |  |  |  |  |" + rank + "\n";
  }
  board += border + "2| p| p| p| p| p| p| p| p|2\n";
  board += border + "1| R| N| B| Q| K| B| N| R|1\n";
  board += border + "   a  b  c  d  e  f  g  h\n";
  return board;
}

class DiagnosticSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(const Session& session) { return RunToCleanExit(GetParam(), session); }
  Result Run(const std::string& input) { return Run(Script(input)); }
};

TEST_P(DiagnosticSession, DisplayDrawsTheInitialBoard) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run("display\nquit\n").output, Transcript({InitialBoard()}));
}

TEST_P(DiagnosticSession, EvalIsSeenFromWhitesSide) {
  REQUIRE_PROGRAM(GetParam());
  const std::string zero = "Evaluation of current positon: 0.00\n";
  EXPECT_EQ(Run("eval\nblack\neval\nquit\n").output, Transcript({zero, "", zero}));

  const std::string queen = "Evaluation of current positon: -0.26\n";
  EXPECT_EQ(Run("force\ne2e4\ne7e5\nd1h5\neval\nwhite\neval\nquit\n").output,
            Transcript({"", "", "", "", queen, "", queen}));

  const std::string knight = "Evaluation of current positon: 0.08\n";
  EXPECT_EQ(Run("force\ne2e4\ne7e5\ng1f3\neval\nwhite\neval\nquit\n").output,
            Transcript({"", "", "", "", knight, "", knight}));
}

TEST_P(DiagnosticSession, PrintmoveAndTracepv) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run("printmove 24964\nprintmove 5900\nprintmove 28348\nprintmove\n"
                "tracepv e2e4 e7e5 g1f3\ntracepv e2e4 e2e4\ntracepv e2e4 e7e5 e1g1\n"
                "display\nquit\n")
                .output,
            Transcript({"O-O\n", "e2e4\n", "O-O-O\n", "", "", "Invalid move: e2e4\n", "Invalid move: e1g1\n",
                        InitialBoard()}));
}

TEST_P(DiagnosticSession, ReadPlaysAMoveFile) {
  REQUIRE_PROGRAM(GetParam());
  Session session = Script("read game\nb8c6\nread\nread missing\nquit\n");
  session.files["game"] = "e2e4\ne7e5\ng1f3\n";
  const Result result = Run(session);
  // Force mode after "read": Black's move is played, not answered.
  EXPECT_EQ(result.output, Transcript({"", "", "", "file not found\n"}));
  EXPECT_EQ(LogText(result), "e2e4\ne7e5\ng1f3\nb8c6\n");
}

TEST_P(DiagnosticSession, ReadStopsAtACarriageReturn) {
  REQUIRE_PROGRAM(GetParam());
  Session session = Script("read game\nquit\n");
  session.files["game"] = "e2e4\ne7e5\r\ng1f3\n";
  const Result result = Run(session);
  // Windows reads the file in text mode and loses the carriage return.
  if (GetParam() == Program::TarnWin) {
    EXPECT_EQ(result.output, Transcript({""}));
    EXPECT_EQ(LogText(result), "e2e4\ne7e5\ng1f3\n");
  } else {
    // (The harness shows the carriage return that ends the text as part of
    // the line end.)
    EXPECT_EQ(result.output, Transcript({"Illegal move: e7e5\n"}));
    EXPECT_EQ(LogText(result), "e2e4\n");
  }
}

TEST_P(DiagnosticSession, TestgameOnAShortFileWritesItsSummary) {
  REQUIRE_PROGRAM(GetParam());
  Session session = Script("testgame game\nquit\n");
  session.files["game"] = "e2e4\n";
  const Result result = Run(session);
  const std::string& out = result.output;
  const size_t nps = out.find("NPS=");
  ASSERT_NE(nps, std::string::npos) << out;
  const size_t cpu = out.find(", cpu time used: ", nps);
  ASSERT_NE(cpu, std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find('\n', cpu) + 1),
            "Total: 0 nodes, leaf nodes 0.00%, real quiet nodes: 0.00%, nodes/leaf: 0.00\n"
            "Fail high nodes: 0.00%, of which first 0.00%, hash 0.00%, null 0.00%\n"
            "Average branch factor: 0.00\n" +
                kPrompt);
  EXPECT_EQ(LogText(result), "e2e4\n");
}

TEST_P(DiagnosticSession, TestgameOnAFreshEngineSearchesRealMoves) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  // "quit" only after the summary: waiting input would end the search.
  session.steps = {{"time 50\ntestgame game\n", 0, ""}, {"quit\n", 0, "Average branch factor"}};
  session.files["game"] = "e2e4\ne7e5\n";
  const Result result = Run(session);
  const std::string& out = result.output;
  // The tested move was searched under a freshly started clock: thinking
  // lines from depth 1, then the search's report, then the comparison.
  const size_t start = out.find("Start clock at 0.50\n  1 ");
  ASSERT_NE(start, std::string::npos) << out;
  EXPECT_NE(out.find("\nNodes: ", start), std::string::npos) << out;
  EXPECT_NE(out.find("\nAverage branch factor: "), std::string::npos) << out;
  EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  EXPECT_EQ(out.find("Stop clock"), std::string::npos) << out;
}

TEST_P(DiagnosticSession, LoadhashWithoutAFile) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run("loadhash\nquit\n").output, Transcript({"File not found: hash\n"}));
}

INSTANTIATE_TEST_SUITE_P(Programs, DiagnosticSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
