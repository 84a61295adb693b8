// A hash file dumped after a search, whose info and score fields are then
// overwritten with random bytes while the keys stay (so that the entries
// still match the positions searched again), loaded with "loadhash" and
// followed by searches and pondering: the engine plays only legal moves and
// ends normally.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

constexpr size_t kEntryBytes = 16;
constexpr size_t kHashFileBytes = size_t(1) << 26;

// The first logged move that is not legal where it was played, or "".
std::string FirstIllegal(const std::vector<std::string>& moves) {
  static const bool tables = (InitTables(), true);
  (void)tables;
  Position p = InitialPosition();
  for (const std::string& text : moves) {
    const Move m = ParseMove(p, text.c_str());
    if (m == 0 || !IsLegalMove(p, m)) return text;
    MakeMoveUnrecorded(p, m);
  }
  return "";
}

enum class Garbage {
  Bytes,           // info and score wholly random
  ScoresInWindow,  // info random, scores random within the search window
};

// Overwrites the info and score fields of every entry; the keys stay.
std::string Garbled(std::string file, Garbage kind) {
  std::mt19937 random(20260);
  for (size_t at = 0; at + kEntryBytes <= file.size(); at += kEntryBytes) {
    uint32_t info = random();
    uint32_t score = random();
    if (kind == Garbage::ScoresInWindow) score = uint32_t(int32_t(score % 40001) - 20000);
    for (int i = 0; i < 4; ++i) {
      file[at + i] = char(info >> (8 * i));
      file[at + 4 + i] = char(score >> (8 * i));
    }
  }
  return file;
}

class HashGarbageSession : public ::testing::TestWithParam<Program> {};

TEST_P(HashGarbageSession, GarbledFieldsNeverLeadToAnIllegalMove) {
  REQUIRE_PROGRAM(GetParam());
  // A genuine file: the table after one search of the start position.
  Session dump;
  dump.steps = {{"level 0 1 0\ngo\n", 0, ""}, {"dumphash\nquit\n", 0, "\nmove "}};
  const Result dumped = RunSession(GetParam(), dump);
  ASSERT_FALSE(dumped.timed_out) << dumped.output << dumped.error_output;
  const auto file = dumped.files.find("hash");
  ASSERT_NE(file, dumped.files.end()) << dumped.output;
  ASSERT_EQ(file->second.size(), kHashFileBytes);

  for (const Garbage kind : {Garbage::Bytes, Garbage::ScoresInWindow}) {
    for (const bool xboard : {true, false}) {
      // The same start position is searched again on the garbled table,
      // then two more moves. Black's replies are legal whatever White plays.
      Session session;
      session.files["hash"] = Garbled(file->second, kind);
      session.timeout_ms = 120000;
      session.steps = {
          // Outside xboard mode the Linux programs would ponder to the end
          // of the search before reading a line: pondering only with xboard.
          {std::string(xboard ? "xboard\nhard\n" : "") + "loadhash\nlevel 0 1 0\ngo\n", 0, ""},
          {"g8f6\n", 0, "\nmove "},
          {"b8c6\n", 0, "\nmove "},
          {"quit\n", 0, "\nmove "},
      };
      const Result result = RunSession(GetParam(), session);
      const std::string what = std::string(kind == Garbage::Bytes ? "random bytes" : "scores in window") +
                               (xboard ? ", xboard" : "");
      ASSERT_FALSE(result.timed_out) << what << result.output << result.error_output;
      ASSERT_FALSE(result.wait_failed) << what << result.output;
      EXPECT_EQ(result.exit_status, 0) << what << result.output << result.error_output;
      const std::vector<std::string> answers = Answers(result.output);
      EXPECT_EQ(answers.size(), 3u) << what << result.output;
      const auto log = result.files.find("log.txt");
      ASSERT_NE(log, result.files.end()) << what;
      const std::vector<std::string> moves = SplitLines(WithUnixNewlines(log->second));
      EXPECT_EQ(moves.size(), 5u) << what << result.output;
      EXPECT_EQ(FirstIllegal(moves), "") << what << result.output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, HashGarbageSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
