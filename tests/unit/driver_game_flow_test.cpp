// The engine's turn and pondering: the answer to a move, no pending search
// after a search without a legal move, and the checks on the move to
// ponder on.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "board/fen.h"
#include "board/new_game.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_flow.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "protocol/command_loop.h"
#include "protocol/default_commands.h"
#include "search/hash_table.h"
#include "search/iterate.h"

namespace {

// Plays whole turns: a command line is handled and its ending carried out, so the engine really
// searches, answers and charges its clock. The tests then read the printed text, the clock and the
// search_pending flag, which decides whether a later line takes a search up again. The two
// pondering tests bypass the commands, set the flags by hand and call PonderAfterMove directly.
class GameFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  void SetUp() override {
    NewGame(engine.game);
    engine.output.front_end = 0;
    engine.game.modes.ponder_enabled = 0;
    engine.game.modes.auto_display = 0;
    engine.game.modes.search_pending = 0;
    engine.clock.time_left = 200;  // under ten seconds: the search stops at its first timed poll
    engine.clock.increment = 0;
  }

  Engine engine;

  // HandleLine returns the ending and FinishCommand acts on it within the same capture, so the
  // text includes the search and the engine's move.
  std::string Run(const char* line) {
    ::testing::internal::CaptureStdout();
    FinishCommand(engine, HandleLine(engine, line));
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(GameFlow, AnOpponentMoveIsAnsweredAndCharged) {
  const std::string out = Run("e2e4");
  std::smatch answer;
  // The newlines on both sides demand a line of its own for the move. This has to be an ASSERT
  // because the captured move is used further down.
  ASSERT_TRUE(std::regex_search(out, answer, std::regex("\nmove ([a-h][1-8][a-h][1-8])\n"))) << out;
  EXPECT_EQ(out.find("Start clock at 2.00\n"), 0u) << out;
  EXPECT_NE(out.find("\nStop clock, time remaining "), std::string::npos) << out;
  // One ply for the opponent's move and one for the answer.
  EXPECT_EQ(engine.game.ply, 2);
  EXPECT_EQ(engine.game.position.white_to_move, 1);
  EXPECT_EQ(engine.game.modes.search_pending, 0);
  // The answer was a Black move of the position after 1.e4.
  NewGame(engine.game);
  // Force mode keeps the engine from answering e2e4 this time, which leaves the position in which
  // its earlier answer must be legal.
  Run("force");
  Run("e2e4");
  EXPECT_TRUE(IsLegalMove(engine.game.position, ParseMove(engine.game.position, answer[1].str().c_str())));
}

// With a search pending, THINK must go on with it just as RESUME does, and not start the clock
// anew. The time used before the interruption stays charged only if search_start_ms is kept.
TEST_F(GameFlow, AnInterruptedSearchResumesOnTheClockOfItsFirstStart) {
  for (const Ending ending : {Ending::RESUME, Ending::THINK}) {
    SetUp();
    ::testing::internal::CaptureStdout();
    StartClock(engine.clock, engine.game.ply, engine.output.front_end);
    ::testing::internal::GetCapturedStdout();
    const long started = engine.clock.search_start_ms;
    // Set by hand to stand for a search that was interrupted after its clock had started.
    engine.game.modes.search_pending = 1;
    ::testing::internal::CaptureStdout();
    FinishCommand(engine, ending);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("Start clock"), std::string::npos) << out;
    EXPECT_NE(out.find("\nmove "), std::string::npos) << out;
    EXPECT_NE(out.find("\nStop clock, time remaining "), std::string::npos) << out;
    EXPECT_EQ(engine.clock.search_start_ms, started);
    EXPECT_EQ(engine.game.modes.search_pending, 0);
  }
}

// White is mated, so "go" starts a search that finds no move. If the pending flag stayed set, each
// later line that ends in RESUME, such as "time 100", would search the position again.
TEST_F(GameFlow, ASearchWithoutLegalMovesLeavesNothingPending) {
  Run("force");
  for (const char* m : {"f2f3", "e7e5", "g2g4", "d8h4"}) Run(m);
  ASSERT_EQ(engine.game.force_mode, 1);
  const std::string out = Run("go");
  EXPECT_NE(out.find("Error: mate or stalemate found at root!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("move "), std::string::npos) << out;
  EXPECT_EQ(engine.game.modes.search_pending, 0);
  // A resume line then searches nothing.
  EXPECT_EQ(Run("time 100"), "");
  EXPECT_EQ(Run("eval").find("Evaluation of current positon: "), 0u);
}

TEST_F(GameFlow, PonderMoveFromTheTableMustBeLegal) {
  // The black rook on e7 is pinned: e7a7 has the shape of a rook move but
  // leaves the king attacked.
  ASSERT_TRUE(ReadFen("4k3/4r3/8/8/8/8/8/4RK2 b - - 0 1", engine.game.position));
  // ReadFen is given only the position, so the first key of the history has to be set here to
  // match it.
  engine.game.key_history[0] = engine.game.position.hash_key;
  // From e7, 4 + 8 * 6 = 52, to a7, 8 * 6 = 48. White's rook on e1 then attacks the king on e8
  // along the open file.
  const Move pinned = MoveWord(52, 48, ROOK, 0, 0);
  ASSERT_FALSE(IsLegalMove(engine.game.position, pinned));
  MarkRepetition(engine.game.position, engine.game.key_history);
  StoreHash(engine.game.position, 0, 1, 0, HASH_LOWER, pinned);

  engine.game.modes.ponder_enabled = 1;
  engine.game.force_mode = 0;
  // With no ponder move from a search, the stored one has to come from the hash table.
  engine.search.ponder_move = 0;
  ::testing::internal::CaptureStdout();
  PonderAfterMove(engine.search, engine.clock, engine.game, engine.output);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Pondermove is not valid in this position\n");
  // The refused move stays in ponder_move; only the search on it is left out.
  EXPECT_EQ(engine.search.ponder_move, pinned);
}

TEST_F(GameFlow, NoPonderingWhenOffOrInForceMode) {
  // A move that can be played in the initial position ("printmove 5900" writes e2e4), so the
  // silence comes from the flags and not from a lack of a move. Each flag is tried as the only
  // obstacle.
  engine.search.ponder_move = 5900;
  engine.game.modes.ponder_enabled = 0;
  ::testing::internal::CaptureStdout();
  PonderAfterMove(engine.search, engine.clock, engine.game, engine.output);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  engine.game.modes.ponder_enabled = 1;
  engine.game.force_mode = 1;
  ::testing::internal::CaptureStdout();
  PonderAfterMove(engine.search, engine.clock, engine.game, engine.output);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  engine.game.modes.ponder_enabled = 0;
}

}  // namespace
