// Sessions of game moves: move text and its errors, castling, the result
// claims, the log of the moves played, and a very long reversible game.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\n";
  return out;
}

class GameMoveSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(const std::string& input) { return RunToCleanExit(GetParam(), Script(input)); }
};

TEST_P(GameMoveSession, MoveTextAndItsErrors) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run(Lines({"force", "e2e5", "e2e4x", "E2E4", "e2e4", "e7e5", "g1f3", "b8c6", "f1c4",
                                   "g8f6", "O-O", "e1g1", "e8g8", "quit"}));
  EXPECT_EQ(result.output, Transcript({"", "Illegal move: e2e5\n", "Error (unknown command): e2e4x\n",
                                       "Error (unknown command): E2E4\n", "", "", "", "", "", "",
                                       "Error (unknown command): O-O\n", "", "Illegal move: e8g8\n"}));
  // Only the moves played are logged, castling as the king's move.
  EXPECT_EQ(LogText(result), Lines({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"}));
}

struct ClaimCase {
  const char* name;
  std::string moves;
  std::string claim;
  int claimed_after;  // the ply that writes the claim
};

TEST_P(GameMoveSession, GameEndsAreClaimed) {
  REQUIRE_PROGRAM(GetParam());
  const ClaimCase cases[] = {
      {"fool's mate", Lines({"f2f3", "e7e5", "g2g4", "d8h4"}), "0-1 (Black mates)\n", 4},
      {"knight shuffle", Lines({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}),
       "1/2-1/2 (Draw by repetition)\n", 8},
      {"stalemate",
       Lines({"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7", "e8f7",
              "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"}),
       "1/2-1/2 (Stalemate)\n", 19},
  };
  for (const ClaimCase& c : cases) {
    const Result result = Run("force\n" + c.moves + "quit\n");
    std::string expected = kBanner + kPrompt + kPrompt;  // "force"
    for (int ply = 1; ply <= c.claimed_after; ++ply) {
      expected += (ply == c.claimed_after ? c.claim : "") + kPrompt;
    }
    EXPECT_EQ(result.output, expected) << c.name;
    EXPECT_EQ(LogText(result), c.moves) << c.name;
  }
}

TEST_P(GameMoveSession, EnginesMatingMoveIsClaimed) {
  REQUIRE_PROGRAM(GetParam());
  // The claim follows the answer and the clock stop.
  const Result result = Run(Lines({"force", "f2f3", "e7e5", "g2g4", "go", "eval"}) + "quit\n");
  EXPECT_NE(result.output.find("\nmove d8h4\nStop clock, time remaining "), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("\n0-1 (Black mates)\n" + kPrompt + "Evaluation of current positon: "),
            std::string::npos)
      << result.output;
  EXPECT_EQ(LogText(result), Lines({"f2f3", "e7e5", "g2g4", "d8h4"}));
}

TEST_P(GameMoveSession, ThousandsOfReversibleMovesEndCleanly) {
  REQUIRE_PROGRAM(GetParam());
  const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string moves;
  const int plies = 6000;
  for (int i = 0; i < plies; ++i) moves += std::string(cycle[i % 4]) + "\n";
  const Result result = Run("force\n" + moves + "e2e4\ne7e5\nquit\n");
  EXPECT_EQ(result.output.find("Illegal"), std::string::npos);
  EXPECT_EQ(result.output.find("Error"), std::string::npos);
  // The claims of the game's end keep coming for every repeated position.
  EXPECT_NE(result.output.find("1/2-1/2 (Draw by repetition)\n"), std::string::npos);
  EXPECT_EQ(LogText(result), moves + "e2e4\ne7e5\n");
  // The final moves after the long stretch are not claimed as draws.
  const std::string tail = kPrompt + kPrompt + kPrompt;
  EXPECT_EQ(result.output.substr(result.output.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(Programs, GameMoveSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
