// The diagnostic commands: board drawing, evaluation from White's side,
// move files for "read" and "testgame", and the hash file commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "board/new_game.h"
#include "game/board_display.h"
#include "game/clock.h"
#include "game/diagnostics.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/engine_voice.h"
#include "game/hash_file.h"
#include "movegen/tables.h"
#include "protocol/command_loop.h"
#include "protocol/default_commands.h"
#include "protocol/modern_session.h"
#include "search/hash_table.h"
#include "search/statistics.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

// Runs the diagnostic commands through HandleLine and compares their text and the game they leave
// behind. The file tests first create a scratch directory, write a file into it and then name that
// file in the command, so the order of these steps matters. Endings are ignored and nothing is
// searched after a command, although "testgame" does its searching within the command itself. The
// last test also changes the engine's voice and the hash table size, and puts both back after each
// row.
class Diagnostics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  void SetUp() override {
    NewGame(engine.game);
    engine.output.front_end = 0;
    engine.game.modes.search_pending = 0;
    engine.clock.time_left = 12000;
    engine.clock.increment = 0;
  }

  Engine engine;

  std::string Run(const char* line) {
    ::testing::internal::CaptureStdout();
    HandleLine(engine, line);
    return ::testing::internal::GetCapturedStdout();
  }
};

// The board is drawn from rank 8 down. Black's men carry a star where White's have a space, and
// pawns are written in lower case.
TEST_F(Diagnostics, DrawsTheInitialBoard) {
  ::testing::internal::CaptureStdout();
  DrawBoard(engine.game.position);
  const std::string border = " +--+--+--+--+--+--+--+--+\n";
  const std::string empty = "|  |  |  |  |  |  |  |  |";
  std::string expected = "   a  b  c  d  e  f  g  h\n";
  expected += border + "8|*R|*N|*B|*Q|*K|*B|*N|*R|8\n";
  expected += border + "7|*p|*p|*p|*p|*p|*p|*p|*p|7\n";
  // The rank is a character, counted down from '6' to '3'. The sum starts with a std::string, so
  // each rank is appended as text and not added as a number.
  for (char rank = '6'; rank >= '3'; --rank) expected += border + rank + empty + rank + "\n";
  expected += border + "2| p| p| p| p| p| p| p| p|2\n";
  expected += border + "1| R| N| B| Q| K| B| N| R|1\n";
  expected += border + "   a  b  c  d  e  f  g  h\n";
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected);
}

struct EvalCase {
  std::initializer_list<const char*> moves;
  const char* text;
};

// Values are kept in hundredths of a pawn: -30 + 4 = -26 is shown as -0.26, and 7 + 1 = 8 as 0.08.
TEST_F(Diagnostics, EvaluationIsShownFromWhitesSide) {
  const EvalCase cases[] = {
      {{}, "Evaluation of current positon: 0.00\n"},
      // Queen out before the minors (-30), the queen sees e5 (+4).
      {{"e2e4", "e7e5", "d1h5"}, "Evaluation of current positon: -0.26\n"},
      // A developed knight (+7), the h1 rook sees g1 (+1).
      {{"e2e4", "e7e5", "g1f3"}, "Evaluation of current positon: 0.08\n"},
      // Black's mirror of the last case.
      {{"e2e4", "e7e5", "g1f3", "g8f6"}, "Evaluation of current positon: 0.00\n"},
  };
  for (const EvalCase& c : cases) {
    SetUp();
    Run("force");
    for (const char* m : c.moves) Run(m);
    EXPECT_EQ(Run("eval"), c.text);
    // The same value with the other side to move.
    Run(engine.game.position.white_to_move ? "black" : "white");
    // A value given from the side to move would change its sign here, -0.26 becoming 0.26. The
    // rows with 0.00 cannot show that difference.
    EXPECT_EQ(Run("eval"), c.text);
  }
}

// "read" turns force mode on by itself and plays on from the present position instead of starting
// a new game. Three plies leave Black to move with a knight on f3, square 5 + 8 * 2 = 21.
TEST_F(Diagnostics, ReadPlaysAMoveFileOnTheGame) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  ScratchDirectory::Write("game", "e2e4\ne7e5\ng1f3\n");
  EXPECT_EQ(Run("read game"), "");
  EXPECT_EQ(engine.game.force_mode, 1);
  EXPECT_EQ(engine.game.ply, 3);
  EXPECT_EQ(engine.game.position.white_to_move, 0);
  EXPECT_EQ(engine.game.position.board[21], KNIGHT);
  // The moves continue the game.
  ScratchDirectory::Write("more", "b8c6");
  // This file has no newline at its end, and its last line must be played all the same.
  EXPECT_EQ(Run("read more"), "");
  EXPECT_EQ(engine.game.ply, 4);
}

// The contents are a std::string so that a row can hold a zero byte. The plies are the moves
// played before reading stopped.
struct BadFileCase {
  std::string contents;
  std::string output;
  int plies;
};

// Only the newline is taken off a line, so a carriage return or a trailing space makes the move
// illegal and is echoed with it. An empty line is refused too, not skipped. A zero byte ends the
// text, which leaves "e2", and a line of 150 characters is cut to its first 99. A mate does not
// end the reading: the claim is printed, and the next line is then refused because no legal move
// is left.
TEST_F(Diagnostics, ReadStopsAtTheFirstBadLine) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  const BadFileCase cases[] = {
      {"e2e4\r\ne7e5\n", "Illegal move: e2e4\r\n", 0},
      {"e2e4\n\ne7e5\n", "Illegal move: \n", 1},
      {"e2e4\ne2e4\n", "Illegal move: e2e4\n", 1},
      {"e2e4 \n", "Illegal move: e2e4 \n", 0},
      {std::string("e2\0e4\n", 6), "Illegal move: e2\n", 0},
      {"\xff\xfe\n", "Illegal move: \xff\xfe\n", 0},
      {std::string(150, 'e') + "\n", "Illegal move: " + std::string(99, 'e') + "\n", 0},
      {"f2f3\ne7e5\ng2g4\nd8h4\ng1f3\n", "0-1 (Black mates)\nIllegal move: g1f3\n", 4},
      {"", "", 0},
  };
  for (const BadFileCase& c : cases) {
    SetUp();
    ScratchDirectory::Write("game", c.contents);
    EXPECT_EQ(Run("read game"), c.output) << c.contents;
    EXPECT_EQ(engine.game.ply, c.plies) << c.contents;
    // Holds for the empty file as well, so force mode does not depend on a move having been
    // played.
    EXPECT_EQ(engine.game.force_mode, 1);
  }
}

// A single move gives nothing to search, so all counts are zero. The averages must then print as
// 0.00 instead of the result of a division by zero.
TEST_F(Diagnostics, TestGameWithoutATestedMoveShowsZeroAverages) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  ScratchDirectory::Write("game", "e2e4\n");
  const std::string out = Run("testgame game");
  const size_t summary = out.find("NPS=");
  ASSERT_NE(summary, std::string::npos) << out;
  // The line with NPS= is left out, and only the fixed lines after it are compared.
  const std::string tail = out.substr(out.find('\n', summary) + 1);
  EXPECT_EQ(tail,
            "Total: 0 nodes, leaf nodes 0.00%, real quiet nodes: 0.00%, nodes/leaf: 0.00\n"
            "Fail high nodes: 0.00%, of which first 0.00%, hash 0.00%, null 0.00%\n"
            "Average branch factor: 0.00\n");
  EXPECT_EQ(engine.game.ply, 1);
}

TEST_F(Diagnostics, TestGameSearchesOnAFreshClock) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  // A clock started long ago: without a fresh start the search would stop
  // at its first poll before finishing a single iteration, and compare no
  // move at all.
  engine.clock.time_left = 200;
  // Starts the clock at a reading of 0 ms, which lies far in the past for the real clock.
  StartClockAt(engine.clock, engine.game.ply, 0, engine.output.front_end);
  // Makes the next poll due at once, so a search still using the old start would notice
  // immediately that its time is over.
  engine.clock.poll_countdown = 0;
  ScratchDirectory::Write("game", "e2e4\ne7e5\n");
  const std::string out = Run("testgame game");
  EXPECT_NE(out.find("Start clock at 2.00\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n  1 "), std::string::npos) << out;     // a thinking line of depth 1
  EXPECT_NE(out.find("\nNodes: "), std::string::npos) << out;  // the search's own report
  EXPECT_NE(out.find("Average branch factor: "), std::string::npos) << out;
  EXPECT_EQ(engine.clock.time_left, 200);  // not charged
}

// The bad line ends the reading but not the command: the summary of what was done so far still
// follows.
TEST_F(Diagnostics, TestGameStopsAtABadLineWithItsSummary) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  ScratchDirectory::Write("game", "e2e4\ne2e4\n");
  const std::string out = Run("testgame game");
  // Nothing but the message may stand before the summary. Were NPS= missing, find would return
  // npos and the whole output would be compared, which fails too.
  EXPECT_EQ(out.substr(0, out.find("NPS=")), "Illegal move: e2e4\n");
  EXPECT_NE(out.find("Average branch factor: 0.00\n"), std::string::npos) << out;
}

// The answers to files that cannot be used; the modern mode names a cause
// that the default answer leaves out, and refuses a hash file of the wrong
// size, which the default mode reads as far as it goes.
TEST_F(Diagnostics, AnswersToFilesThatCannotBeUsed) {
  // These lambdas capture nothing, so they convert to the plain function pointer in the table. A
  // folder called "hash" stands in the way of the file of that name, for reading and for writing.
  const auto folder = [] { mkdir("hash", 0700); };
  const auto short_file = [] { ScratchDirectory::Write("hash", std::string(32, 'x')); };
  const auto nothing = [] {};
  const auto larger_table = [] { SetHashTableSize(128); };
  const struct {
    void (*make)();
    int modern;
    const char* line;
    const char* reply;
  } cases[] = {
      {nothing, 0, "loadhash", "File not found: hash\n"},
      {nothing, 1, "loadhash", "File not found: hash\n"},
      {folder, 0, "loadhash", "File not found: hash\n"},
      {folder, 1, "loadhash", "File not found: hash (not a regular file)\n"},
      {folder, 0, "dumphash", "Could not write the hash file: hash\n"},
      {folder, 1, "dumphash", "Could not write the hash file: hash (not a regular file)\n"},
      {short_file, 0, "loadhash", ""},
      {short_file, 1, "loadhash", "Error (hash file is not the size of the table): loadhash\n"},
      {folder, 0, "read hash", "file not found\n"},
      {folder, 1, "read hash", "file not found (not a regular file)\n"},
      {folder, 1, "testgame hash", "file not found (not a regular file)\n"},
      {nothing, 1, "read hash", "file not found\n"},
      {larger_table, 1, "loadhash", "Error (hash table is not the default size): loadhash\n"},
      {larger_table, 1, "dumphash", "Error (hash table is not the default size): dumphash\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.modern ? " (modern)" : ""));
    // Created anew for each row and before make runs, so a folder or file from one row cannot be
    // found by the next.
    ScratchDirectory dir;
    ASSERT_TRUE(dir.ok());
    c.make();
    // The modern voice's rules for files, over the default voice.
    EngineVoice voice = DEFAULT_VOICE;
    if (c.modern) voice.files = MODERN_FILES;
    engine.output.voice = {&voice, nullptr};
    EXPECT_EQ(Run(c.line), c.reply);
    // The engine was pointing at the local voice, which goes out of scope at the end of this pass,
    // so the pointer has to be replaced before then.
    engine.output.voice = VoiceInUse();
    // The table size is not part of the fixture's engine and would outlast the test. Left at 128,
    // it would make the modern "loadhash" and "dumphash" answer with the size error.
    SetHashTableSize(64);
  }
}

}  // namespace
