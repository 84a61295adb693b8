// The option table over the settings record: each row sets its own field
// of the record it is handed, under each protocol's name, and nothing else;
// a value outside the row's range leaves the record as it was; the
// announcement shows the record's values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/engine.h"
#include "protocol/settings.h"

namespace {

// Comparing whole records byte by byte means a stray write to a field this test never names still
// shows up. It relies on equal records having equal bytes, padding included.
bool SameSettings(const Settings& a, const Settings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Settings, EachRowSetsItsOwnFieldOfTheRecordHandedIn) {
  struct Case {
    unsigned protocol;
    const char* name;
    const char* text;
    // A pointer to member lets one loop set the expected field for each row; it fits int fields
    // only, so the on/off settings are held as 0 or 1.
    int Settings::*field;
    int value;
  };
  // UCI_Elo and Elo lead to the same field under different protocols, and "multipv" must find the
  // same row as "MultiPV".
  const Case cases[] = {
      {OFFERED_UCI, "MultiPV", "3", &Settings::multi_pv, 3},
      {OFFERED_UCI, "multipv", "64", &Settings::multi_pv, 64},
      {OFFERED_UCI, "Move Overhead", "250", &Settings::move_overhead_ms, 250},
      {OFFERED_XBOARD, "Move Overhead", "0", &Settings::move_overhead_ms, 0},
      {OFFERED_UCI, "Ponder", "true", &Settings::ponder_allowed, 1},
      {OFFERED_UCI, "UCI_AnalyseMode", "on", &Settings::analyse_mode, 1},
      {OFFERED_UCI, "UCI_LimitStrength", "true", &Settings::limit_strength, 1},
      {OFFERED_XBOARD, "Limit Strength", "1", &Settings::limit_strength, 1},
      {OFFERED_UCI, "UCI_Elo", "1500", &Settings::strength_elo, 1500},
      {OFFERED_XBOARD, "Elo", "1800", &Settings::strength_elo, 1800},
      {OFFERED_XBOARD, "Resign", "on", &Settings::resign_enabled, 1},
      {OFFERED_XBOARD, "Resign threshold", "400", &Settings::resign_threshold, 400},
  };
  for (const Case& c : cases) {
    const EngineOption* option = FindOption(c.name, c.protocol);
    ASSERT_NE(option, nullptr) << c.name;
    Engine engine;
    // A reference, so the checks below see what SetOption writes into the engine afterwards.
    const Settings& settings = engine.settings;
    Settings expected;
    // Only this field departs from a default record, so a match also requires a new engine to
    // start from the defaults.
    expected.*c.field = c.value;
    EXPECT_EQ(SetOption(engine, *option, c.text), SetResult::DONE) << c.name;
    EXPECT_TRUE(SameSettings(settings, expected)) << c.name << " " << c.text;
    EXPECT_EQ(OptionValue(settings, *option), c.value) << c.name;
  }
}

TEST(Settings, ValuesOutsideARowsRangeLeaveTheRecordAsItWas) {
  // 0 and 65 lie just outside MultiPV's 1 to 64; "3x" must fail as a whole and not be read as 3.
  const struct {
    const char* name;
    const char* text;
  } cases[] = {{"MultiPV", "0"},    {"MultiPV", "65"},          {"MultiPV", "3x"}, {"MultiPV", ""},
               {"UCI_Elo", "1199"}, {"UCI_LimitStrength", "2"}, {"Ponder", "yes"}};
  for (const auto& c : cases) {
    const EngineOption* option = FindOption(c.name, OFFERED_UCI);
    ASSERT_NE(option, nullptr) << c.name;
    Engine engine;
    EXPECT_EQ(SetOption(engine, *option, c.text), SetResult::BAD_VALUE) << c.name << " " << c.text;
    EXPECT_TRUE(SameSettings(engine.settings, Settings())) << c.name << " " << c.text;
  }
  // Each protocol offers its own rows only.
  EXPECT_EQ(FindOption("Hash", OFFERED_XBOARD), nullptr);
  // The first test finds this name and UCI_Elo under the other protocol, so null here comes from
  // the protocol, not from an unknown name.
  EXPECT_EQ(FindOption("Resign", OFFERED_UCI), nullptr);
  EXPECT_EQ(FindOption("UCI_Elo", OFFERED_XBOARD), nullptr);
}

TEST(Settings, TheAnnouncementShowsTheRecordsValues) {
  Settings settings;
  settings.multi_pv = 5;
  settings.limit_strength = 1;
  settings.move_overhead_ms = 120;
  testing::internal::CaptureStdout();
  AnnounceOptions(settings, OFFERED_UCI);
  AnnounceOptions(settings, OFFERED_XBOARD);
  // The capture works below stdio's buffer, so pending text must be flushed before it is read.
  fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  // The same stored 1 appears as "true" for UCI and as 1 for XBoard.
  for (const char* line : {"option name MultiPV type spin default 5 min 1 max 64\n",
                           "option name UCI_LimitStrength type check default true\n",
                           "option name Move Overhead type spin default 120 min 0 max 5000\n",
                           "feature option=\"Limit Strength -check 1\"\n",
                           "feature option=\"Move Overhead -spin 120 0 5000\"\n"}) {
    // A substring search leaves the order of lines and other options free.
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  }
}

}  // namespace
