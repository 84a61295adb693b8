// The engine's turn when the clock stops its search before any root move has
// been searched to the end: it still answers with a legal move (the table's
// move when that is legal, else the first of the legal list) instead of
// waiting with nothing pending.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/notation.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "platform/platform.h"
#include "search/hash_table.h"
#include "search/iterate.h"

namespace {

// The clock and the game the tests set and read.
Clock test_clock;
Game game;
EngineSearches searches;
EngineOutput output;

class ClockStop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  void SetUp() override {
    ClearHashTable();
    output.front_end = 0;
    game.modes.ponder_enabled = 0;
    game.modes.auto_display = 0;
    test_clock.time_left = 50;
    test_clock.increment = 0;
  }
  void TearDown() override {
    game.modes.search_pending = 0;
    ClearHashTable();
  }

  // A resumed turn whose clock ran out long ago: no time at all and a poll
  // at the very first node, so the search stops before depth 1 is done.
  static std::string TurnWithoutTime() {
    game.modes.search_pending = 1;
    test_clock.soft_limit = 0;
    test_clock.hard_limit = 0;
    test_clock.poll_countdown = 0;
    test_clock.search_start_ms = WallClockMs() - 2000;
    ::testing::internal::CaptureStdout();
    EngineTurn(searches, test_clock, game, output);
    return ::testing::internal::GetCapturedStdout();
  }
};

struct StopCase {
  const char* name;
  const char* fen;
  const char* table_move;  // stored for the root before the turn, or nullptr
  const char* answer;      // the expected answer, nullptr for none
};

TEST_F(ClockStop, TheTurnStillAnswersWithALegalMove) {
  // The legal list of the initial position begins with the first capture or
  // quiet move the generators give; the expected answer is taken from it.
  Move first[256];
  NewGame(game);
  GenerateLegalMoves(game.position, first);
  char first_text[8];
  MoveText(first[0], first_text);

  const StopCase cases[] = {
      {"empty table: first legal move", nullptr, nullptr, first_text},
      {"legal table move", nullptr, "g1f3", "g1f3"},
      // The rook on e7 is pinned: its table move is only valid, not legal.
      {"table move leaving the king attacked", "4k3/4r3/8/8/8/8/8/4RK2 b - - 0 1", "e7a7", nullptr},
      {"checkmated: no answer", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", nullptr, nullptr},
  };
  for (const StopCase& c : cases) {
    ClearHashTable();
    if (c.fen) {
      ASSERT_TRUE(ReadFen(c.fen, game.position)) << c.name;
      game.key_history[0] = game.position.hash_key;
    } else {
      NewGame(game);
    }
    const Position before = game.position;
    Move legal[256];
    const Move* const legal_end = GenerateLegalMoves(before, legal);
    if (c.table_move) {
      Position root = before;
      MarkRepetition(root, game.key_history);
      StoreHash(root, 0, 1, 0, HASH_LOWER, ParseMove(before, c.table_move));
    }
    const int ply = game.ply;
    game.force_mode = 0;
    const std::string out = TurnWithoutTime();
    EXPECT_EQ(game.modes.search_pending, 0) << c.name << out;
    if (legal_end == legal) {
      EXPECT_EQ(out.find("move "), std::string::npos) << c.name << out;
      EXPECT_EQ(game.ply, ply) << c.name;
      continue;
    }
    const size_t at = out.find("move ");
    ASSERT_NE(at, std::string::npos) << c.name << out;
    const std::string answer = out.substr(at + 5, out.find('\n', at) - at - 5);
    if (c.answer) {
      EXPECT_EQ(answer, c.answer) << c.name << out;
    }
    EXPECT_TRUE(IsLegalMove(before, ParseMove(before, answer.c_str()))) << c.name << answer;
    EXPECT_EQ(game.ply, ply + 1) << c.name;
    EXPECT_NE(out.find("Stop clock, time remaining "), std::string::npos) << c.name << out;
  }
}

}  // namespace
