// The modern mode's command table: whole words only, the clock settings,
// and what a line does to a running search (answered while it goes on,
// ending it, or left waiting), read through the poll a search makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "board/new_game.h"
#include "game/clock.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/engine_voice.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "protocol/input_queue.h"
#include "protocol/modern_session.h"
#include "protocol/uci_commands.h"
#include "protocol/xboard_commands.h"

namespace {

class ModernCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  void SetUp() override {
    engine.quit_requested = 0;
    engine.input = input.get();
    NewGame(engine.game);
    ResetModernSession(engine, true);
    ResetUci(engine);
    engine.output.front_end = 1;
    engine.clock.time_left = 12000;
    engine.clock.increment = 0;
  }

  void TearDown() override {
    ResetModernSession(engine, true);
    ResetUci(engine);
  }

  Engine engine;
  // The engine's queue of input lines, the size main makes it.
  std::unique_ptr<InputQueue> input{new InputQueue};

  std::string Run(const char* line) {
    ::testing::internal::CaptureStdout();
    HandleModernLine(engine, line);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(ModernCommands, TheTableNamesEachWordOnceAndEndsWithTheMoveRow) {
  std::set<std::string> words;
  const ModernRow* row = XBOARD_TABLE;
  for (; row->word; ++row) {
    EXPECT_TRUE(words.insert(row->word).second) << row->word;
    EXPECT_NE(row->handler, nullptr) << row->word;
  }
  EXPECT_NE(row->handler, nullptr);
  EXPECT_NE(row->stops, nullptr);
}

TEST_F(ModernCommands, WholeWordsOnly) {
  const struct {
    const char* line;
    const char* output;
  } cases[] = {
      {"timeout 5", "Error (unknown command): timeout 5\n"},
      {"levelheaded 40 5 0", "Error (unknown command): levelheaded 40 5 0\n"},
      {"tests x", "Error (unknown command): tests x\n"},
      {"reading x", "Error (unknown command): reading x\n"},
      {"pingpong 1", "Error (unknown command): pingpong 1\n"},
      {"ping 1", "pong 1\n"},
      {"  ping 2", "pong 2\n"},
      {"ping", "Error (no number): ping\n"},
      {"e2e5", "Illegal move: e2e5\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.output) << c.line;
}

TEST_F(ModernCommands, ClockSettings) {
  const struct {
    const char* line;
    int time_left, increment, fraction;
  } cases[] = {
      {"level 40 5 0", 30000, 0, 0},     {"level 0 0:30 0.5", 3000, 0, 50},
      {"level 0 2:30 12", 15000, 12, 0}, {"level 40 5", 12000, 0, 0},  // a token missing: nothing changes
      {"time 4321", 4321, 0, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    Run(c.line);
    EXPECT_EQ(engine.clock.time_left, c.time_left) << c.line;
    EXPECT_EQ(engine.clock.increment, c.increment) << c.line;
    EXPECT_EQ(engine.clock.increment_fraction, c.fraction) << c.line;
  }
  // "new" brings the time control's base back to the clock.
  SetUp();
  Run("level 40 5 0");
  Run("time 100");
  Run("new");
  EXPECT_EQ(engine.clock.time_left, 30000);
}

// A new game brings the tables in, so that a front end's first move is not
// charged for it; CTest runs each test in a process of its own, in which
// nothing has brought them in before.
void ExpectANewGameBringsTheTablesIn(Engine& engine, const char* line) {
  if (WarmUpTablesFor(0, engine.search))
    GTEST_SKIP() << "the tables were brought in by an earlier test of this process";
  ::testing::internal::CaptureStdout();
  HandleModernLine(engine, line);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(WarmUpTablesFor(0, engine.search)) << line;
}

// xboard shows a line once: the end of an iteration is shown again only
// after a root move's fail-high that its re-search did not confirm, so the
// front end's last line names the move the engine goes on to play.
TEST_F(ModernCommands, XboardShowsTheIterationsEndAfterARefutedFailHigh) {
  const Move best[] = {ParseMove(engine.game.position, "e2e4"), 0};
  const Move failed_high[] = {ParseMove(engine.game.position, "d2d4"), 0};
  const auto report = [](ThinkingEvent event, const Move* line) {
    return ThinkingReport{5, 30, 1000, line, event, 1, 7};
  };
  engine.output.voice = {XBOARD_PROTOCOL.voice, &engine};
  const auto shown = [&](std::initializer_list<ThinkingReport> reports) {
    ::testing::internal::CaptureStdout();
    for (const ThinkingReport& r : reports) VoiceThinking(engine.output, r);
    return ::testing::internal::GetCapturedStdout();
  };
  const std::string confirmed =
      shown({report(ThinkingEvent::NEW_BEST, best), report(ThinkingEvent::ITERATION_END, best)});
  EXPECT_EQ(std::count(confirmed.begin(), confirmed.end(), '\n'), 1) << confirmed;
  const std::string refuted =
      shown({report(ThinkingEvent::NEW_BEST, best), report(ThinkingEvent::FAIL_HIGH, failed_high),
             report(ThinkingEvent::ITERATION_END, best)});
  ASSERT_EQ(std::count(refuted.begin(), refuted.end(), '\n'), 3) << refuted;
  const std::string last = refuted.substr(refuted.rfind('\n', refuted.size() - 2) + 1);
  EXPECT_NE(last.find("e2e4"), std::string::npos) << refuted;
}

TEST_F(ModernCommands, XboardNewBringsTheTablesIn) { ExpectANewGameBringsTheTablesIn(engine, "new"); }

TEST_F(ModernCommands, UciNewGameBringsTheTablesIn) {
  UseProtocol(engine, UCI_PROTOCOL);
  ExpectANewGameBringsTheTablesIn(engine, "ucinewgame");
}

// A line queued while a search runs, as the search's poll sees it.
TEST_F(ModernCommands, WhatALineDoesToARunningSearch) {
  const struct {
    SearchState state;
    const char* line;
    int stops;           // the poll ends the search
    bool stays;          // the line is still queued afterwards
    const char* output;  // what was answered during the search
  } cases[] = {
      {SearchState::PONDERING, "ping 3", 0, false, "pong 3\n"},
      {SearchState::ANALYSING, "ping 3", 0, false, "pong 3\n"},
      {SearchState::THINKING, "ping 3", 0, true, ""},  // answered after the move
      {SearchState::PONDERING, "time 500", 0, false, ""},
      {SearchState::PONDERING, "foo", 0, false, "Error (unknown command): foo\n"},
      {SearchState::PONDERING, "e2e5", 0, false, "Illegal move: e2e5\n"},
      {SearchState::PONDERING, "e2e4", 1, true, ""},  // a legal move ends it
      {SearchState::ANALYSING, "exit", 1, true, ""},
      {SearchState::PONDERING, "exit", 0, false, ""},
      {SearchState::THINKING, "?", 1, false, ""},
      {SearchState::PONDERING, "easy", 1, false, ""},
      {SearchState::THINKING, "easy", 0, false, ""},
      {SearchState::PONDERING, "new", 1, true, ""},
      {SearchState::THINKING, "option Resign=1", 0, true, ""},
      {SearchState::PONDERING, "quit", 1, true, ""},
  };
  for (const auto& c : cases) {
    SetUp();
    engine.session.search_state = c.state;
    QueueLine(*input, c.line);
    ::testing::internal::CaptureStdout();
    const int stops = ModernPoll(engine);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(stops, c.stops) << c.line;
    EXPECT_EQ(LineWaiting(*input), c.stays) << c.line;
    EXPECT_EQ(output, c.output) << c.line;
    if (std::string(c.line) == "?") {
      EXPECT_TRUE(MoveNowRequested(engine));
    }
    engine.session.search_state = SearchState::IDLE;
  }
  // The end of input ends every search.
  SetUp();
  engine.session.search_state = SearchState::PONDERING;
  QueueLine(*input, nullptr);
  EXPECT_EQ(ModernPoll(engine), 1);
}

}  // namespace
