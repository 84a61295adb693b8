// The command table: matching order, exact and prefix rows, the three
// endings, the settings commands, the side switch and game moves with their
// result claims.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "board/keys.h"
#include "board/new_game.h"
#include "game/clock.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_flow.h"
#include "movegen/tables.h"
#include "protocol/command_loop.h"
#include "protocol/default_commands.h"

namespace {

// Feeds single command lines to HandleLine on an engine the fixture owns, then checks three
// things: the text written to stdout, the Ending returned, and the engine fields changed.
// HandleLine returns the ending without carrying it out, so "go" or a move can end in THINK here
// and no search follows; one test calls FinishCommand itself to cover that half. Table-driven
// tests call SetUp again before each row, because gtest calls it just once per test. TrimLine is
// tested outside the fixture, as it works on a bare character buffer.
class Commands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  // Called by gtest before each test and by hand inside the table loops. It has to reset output,
  // mode and clock fields next to the game itself, because a new game keeps some of them,
  // front_end for one.
  void SetUp() override {
    NewGame(engine.game);
    engine.output.front_end = 0;
    engine.game.modes.ponder_enabled = 0;
    engine.game.modes.auto_display = 0;
    engine.game.modes.search_pending = 0;
    engine.quit_requested = 0;
    // Two minutes in centiseconds. The clock test also uses this value, with the zero increment,
    // to recognise lines that must change nothing.
    engine.clock.time_left = 12000;
    engine.clock.increment = 0;
  }

  // Handles a line and returns what it wrote.
  Engine engine;

  // The ending is handed out only when the caller passes a pointer. Text is captured around
  // HandleLine alone, so anything a search would print after a THINK ending is not part of the
  // result.
  std::string Run(const char* line, Ending* ending = nullptr) {
    ::testing::internal::CaptureStdout();
    const Ending e = HandleLine(engine, line);
    if (ending) *ending = e;
    return ::testing::internal::GetCapturedStdout();
  }

  // Plays moves in force mode, returning everything written.
  std::string PlayAll(std::initializer_list<const char*> moves) {
    std::string out;
    // The mode is left as the caller set it, so "force", "white" or "black" has to be sent first.
    // Endings are dropped here; a refused move shows up only as text in the joined output.
    for (const char* m : moves) out += Run(m);
    return out;
  }
};

struct EndingCase {
  const char* line;
  Ending ending;
  const char* output;  // nullptr: not compared
};

// The rows fix how lines are matched. Some commands match by prefix, so "levelx", "timeout" and
// "reading" are taken as "level", "time" and "read", while "nopost" or "protover 1" match nothing
// and are echoed as unknown. Leading space is not skipped, which makes " go" unknown. A line
// shaped like a move but not playable, such as "e2e5", gets the illegal move answer, whereas
// "E2E4" and "e2e4x" do not count as moves at all.
TEST_F(Commands, EachRowEndsAsTheTableSays) {
  const EndingCase cases[] = {
      {"xboard", Ending::RESUME, ""},
      {"new", Ending::NEXT, ""},
      {"protover 2", Ending::NEXT,
       "feature colors=1 myname=\"TARN 0.90 JA by Ostvar, Nl.\" time=1 pause=0 "
       "variants=\"normal\" sigint=0 sigterm=0 name=1 reuse=0 done=1"},
      {"protover 1", Ending::RESUME, "Error (unknown command): protover 1\n"},
      {"force", Ending::NEXT, ""},
      {"white", Ending::NEXT, ""},
      {"black", Ending::NEXT, ""},
      {"display", Ending::RESUME, nullptr},
      {"level 40 5 0", Ending::RESUME, ""},
      {"levelx", Ending::RESUME, ""},
      {"time 100", Ending::RESUME, ""},
      {"timeout", Ending::RESUME, ""},
      {"otim 100", Ending::RESUME, ""},
      {"printmove 5900", Ending::RESUME, "e2e4\n"},
      {"printmove 24964", Ending::RESUME, "O-O\n"},
      {"printmove", Ending::RESUME, ""},
      {"tracepv e2e4 e7e5 g1f3", Ending::RESUME, ""},
      {"tracepv e2e4 e2e4", Ending::RESUME, "Invalid move: e2e4\n"},
      {"tracepv e2e4 O-O g1f3", Ending::RESUME, "Invalid move: O-O\n"},
      {"read", Ending::RESUME, ""},
      {"read no/such/file", Ending::RESUME, "file not found\n"},
      {"testgame no/such/file", Ending::RESUME, "file not found\n"},
      {"testx no/such/file", Ending::RESUME, "file not found\n"},
      {"tests no/such/file", Ending::RESUME, "file not found\n"},
      {"reading no/such/file", Ending::RESUME, "file not found\n"},
      {"go", Ending::THINK, ""},
      {"hard", Ending::RESUME, ""},
      {"easy", Ending::RESUME, ""},
      {"eval", Ending::RESUME, "Evaluation of current positon: 0.00\n"},
      {"autodisplay", Ending::RESUME, ""},
      {"accepted colors", Ending::NEXT, ""},
      {"accepted done", Ending::NEXT, ""},
      {"accepted myname", Ending::RESUME, "Error (unknown command): accepted myname\n"},
      // Lines that do nothing keep an interrupted search alive.
      {"computer", Ending::RESUME, ""},
      {"draw", Ending::RESUME, ""},
      {"ics", Ending::RESUME, ""},
      {"random", Ending::RESUME, ""},
      {"post", Ending::RESUME, ""},
      {"rejected", Ending::RESUME, ""},
      {"rejected pause", Ending::RESUME, "Error (unknown command): rejected pause\n"},
      {"?", Ending::RESUME, "Error (unknown command): ?\n"},
      {"nopost", Ending::RESUME, "Error (unknown command): nopost\n"},
      {"result 1-0 {resign}", Ending::RESUME, "Error (unknown command): result 1-0 {resign}\n"},
      {"", Ending::RESUME, "Error (unknown command): \n"},
      {" go", Ending::RESUME, "Error (unknown command):  go\n"},
      {"e2e4x", Ending::RESUME, "Error (unknown command): e2e4x\n"},
      {"E2E4", Ending::RESUME, "Error (unknown command): E2E4\n"},
      {"O-O", Ending::RESUME, "Error (unknown command): O-O\n"},
      {"e2e5", Ending::RESUME, "Illegal move: e2e5\n"},
      {"e2e4", Ending::THINK, ""},
      {"\xff\xfe\x80", Ending::RESUME, "Error (unknown command): \xff\xfe\x80\n"},
  };
  for (const EndingCase& c : cases) {
    // Each row needs a new game. Without this the "black" row would leave Black to move, and
    // "e2e4" near the end of the table could not be played for White.
    SetUp();
    Ending ending;
    const std::string out = Run(c.line, &ending);
    // The casts let gtest compare and print the scoped enum as a number. The line is quoted in the
    // message so that an empty line or a leading space can be seen.
    EXPECT_EQ(int(ending), int(c.ending)) << '"' << c.line << '"';
    // A null output skips the comparison, as for "display", whereas an empty string demands that
    // nothing was written.
    if (c.output) {
      EXPECT_EQ(out, c.output) << '"' << c.line << '"';
    }
  }
}

// A line with the clock expected after it: time_left in centiseconds, increment in whole seconds.
struct SettingCase {
  const char* line;
  int time_left;
  int increment;
};

// "level" takes minutes, so 5 becomes 5 * 60 * 100 = 30000, while "time" is already in
// centiseconds and is stored as given. Values too large for an int are clamped: 99999999 minutes
// gives INT_MAX, and a large negative time gives INT_MIN. A missing token leaves the clock alone,
// but a token without digits is read as 0, so "level x y z" clears both fields.
TEST_F(Commands, LevelAndTimeSetTheClock) {
  const SettingCase cases[] = {
      {"level 40 5 0", 30000, 0},
      {"levelheaded 40 5 0", 30000, 0},  // taken by its first five letters
      {"timeout 5", 5, 0},               // and "time" by its first four
      {"level 0 2:30 12", 12000, 12},
      {"level\t40\t5\t3", 30000, 3},
      {"level 40 5", 12000, 0},  // a token missing: nothing changes
      {"level", 12000, 0},
      {"level 40 99999999 0", INT_MAX, 0},
      {"level 40 1 99999999999", 6000, INT_MAX},
      {"level x y z", 0, 0},
      {"time 100", 100, 0},
      {"time 99999999999", INT_MAX, 0},
      {"time -99999999999", INT_MIN, 0},
      {"time abc", 0, 0},
      {"time", 12000, 0},
      {"time 500 600", 500, 0},
  };
  for (const SettingCase& c : cases) {
    SetUp();
    Run(c.line);
    EXPECT_EQ(engine.clock.time_left, c.time_left) << c.line;
    // Compared for the "time" rows too, which must leave the increment as it was.
    EXPECT_EQ(engine.clock.increment, c.increment) << c.line;
  }
}

// One sequence on one engine with no reset in between, so each step starts from the state the
// steps before it left. Inserting or moving a command changes what the later checks see.
TEST_F(Commands, ModeCommandsSetTheirFlags) {
  Run("xboard");
  EXPECT_EQ(engine.output.front_end, 1);
  Run("hard");
  EXPECT_EQ(engine.game.modes.ponder_enabled, 1);
  Run("easy");
  EXPECT_EQ(engine.game.modes.ponder_enabled, 0);
  // "autodisplay" toggles its flag, so it is sent twice to see both directions; "hard" and "easy"
  // each set a fixed value.
  Run("autodisplay");
  EXPECT_EQ(engine.game.modes.auto_display, 1);
  Run("autodisplay");
  EXPECT_EQ(engine.game.modes.auto_display, 0);

  // A side command names the side to move, gives the engine the other side and turns force mode
  // on. "go" then turns force mode off and gives the engine whichever side is to move, here White.
  Run("white");
  EXPECT_EQ(engine.game.force_mode, 1);
  EXPECT_EQ(engine.game.engine_side, BLACK);
  EXPECT_EQ(engine.game.position.white_to_move, 1);
  Run("go");
  EXPECT_EQ(engine.game.force_mode, 0);
  EXPECT_EQ(engine.game.engine_side, WHITE);
  // Black is put on move without a move being made, so the next "go" makes the engine play Black.
  Run("black");
  EXPECT_EQ(engine.game.force_mode, 1);
  EXPECT_EQ(engine.game.engine_side, WHITE);
  EXPECT_EQ(engine.game.position.white_to_move, 0);
  Run("go");
  EXPECT_EQ(engine.game.engine_side, BLACK);

  Run("force");
  Run("e2e4");
  Run("new");
  EXPECT_EQ(engine.game.force_mode, 0);
  EXPECT_EQ(engine.game.engine_side, BLACK);
  EXPECT_EQ(engine.game.ply, 0);
  EXPECT_EQ(engine.output.front_end, 1);  // kept across games

  // "quit" only raises a flag and HandleLine returns as usual, which is why the test can go on and
  // read it.
  Run("quit");
  EXPECT_EQ(engine.quit_requested, 1);
  engine.quit_requested = 0;
}

// The same kind of line ends in two ways, depending on force mode: THINK when the engine has to
// answer, NEXT when moves are only entered. As no answer is searched for after e2e4, Black's e7e5
// can be entered by hand and makes ply 2.
TEST_F(Commands, MovesEndNextInForceModeAndThinkOtherwise) {
  Ending ending;
  Run("e2e4", &ending);
  EXPECT_EQ(int(ending), int(Ending::THINK));
  EXPECT_EQ(engine.game.position.white_to_move, 0);
  Run("force");
  Run("e7e5", &ending);
  EXPECT_EQ(int(ending), int(Ending::NEXT));
  EXPECT_EQ(engine.game.ply, 2);
}

// The order of the two calls matters. NEXT clears the pending flag, and RESUME goes on with a
// search only while that flag is set, so the second call has to stay silent.
TEST_F(Commands, NextDropsAPendingSearchAndResumeWithoutOneDoesNothing) {
  engine.game.modes.search_pending = 1;
  FinishCommand(engine, Ending::NEXT);
  EXPECT_EQ(engine.game.modes.search_pending, 0);
  ::testing::internal::CaptureStdout();
  FinishCommand(engine, Ending::RESUME);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Moves from the initial position and the whole text expected for them. The initializer_list does
// not own its strings, so a row has to be brace-initialized in place, as the test does; one
// returned from a function would be left dangling.
struct ClaimCase {
  std::initializer_list<const char*> moves;
  const char* claim;
};

// The output of all moves is joined before it is compared, so a claim made too early or a refused
// move anywhere in the line fails the row as well.
TEST_F(Commands, GameEndsAreClaimedAndSetForceMode) {
  const ClaimCase cases[] = {
      {{"f2f3", "e7e5", "g2g4", "d8h4"}, "0-1 (Black mates)\n"},
      {{"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"}, "1-0 (White mates)\n"},
      {{"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7", "e8f7",
        "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"},
       "1/2-1/2 (Stalemate)\n"},
      {{"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}, "1/2-1/2 (Draw by repetition)\n"},
  };
  for (const ClaimCase& c : cases) {
    SetUp();
    std::string out;
    Ending ending = Ending::THINK;
    // Counts the moves already entered. In the four-move mate it is 3 when d8h4 comes up, and 3 +
    // 1 == 4 clears force mode for that move alone.
    int played = 0;
    for (const char* m : c.moves) {
      // Outside force mode each move but the last would be answered, so
      // the moves are entered in force mode and the flag cleared before
      // the last one to see that the claim sets it.
      engine.game.force_mode = played + 1 == int(c.moves.size()) ? 0 : 1;
      ::testing::internal::CaptureStdout();
      ending = HandleLine(engine, m);
      out += ::testing::internal::GetCapturedStdout();
      ++played;
    }
    EXPECT_EQ(out, c.claim);
    EXPECT_EQ(engine.game.force_mode, 1);
    // A move made outside force mode would normally end in THINK. The claim turns it into NEXT, so
    // no search is started in a finished game.
    EXPECT_EQ(int(ending), int(Ending::NEXT));
  }
}

// The initial position stands on the board at plies 0, 4 and 8. Ply 8 is its third occurrence, so
// the first seven moves must write nothing, including ply 4, where it occurs for the second time.
TEST_F(Commands, RepetitionIsClaimedOnTheEighthPlyOnly) {
  Run("force");
  const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 8; ++i) {
    const std::string out = Run(moves[i]);
    EXPECT_EQ(out, i == 7 ? "1/2-1/2 (Draw by repetition)\n" : "") << "ply " << i + 1;
  }
}

TEST_F(Commands, SideSwitchClearsTheEnPassantTargetAndRestartsTheHistory) {
  Run("force");
  PlayAll({"e2e4", "d7d5", "e4e5", "f7f5"});
  // Squares count from a1 = 0 along the ranks, so f6 is 5 + 8 * 5 = 45. The target must exist at
  // this point, or the checks after the side switch would prove nothing.
  ASSERT_EQ(engine.game.position.enpassant_square, 45);  // f6, White to move

  // Two switches are needed: "white" alone would change nothing with White already to move. The
  // men stand as before afterwards, and only the right to take en passant is gone.
  Run("black");
  Run("white");
  EXPECT_EQ(engine.game.position.white_to_move, 1);
  EXPECT_EQ(engine.game.position.enpassant_square, -1);
  EXPECT_EQ(engine.game.position.enpassant_bitboard, 0u);
  EXPECT_EQ(engine.game.position.hash_key, ComputeHashKey(engine.game.position));
  // The stretch in use runs from repetition_start up to but not including repetition_end, so 0 and
  // 1 leave one entry, the key of the present position.
  EXPECT_EQ(engine.game.position.repetition_start, 0);
  EXPECT_EQ(engine.game.position.repetition_end, 1);
  EXPECT_EQ(engine.game.key_history[0], engine.game.position.hash_key);

  // The pawn on f5 can no longer be taken en passant.
  EXPECT_EQ(Run("e5f6"), "Illegal move: e5f6\n");
  // A refused move must leave the board untouched: Black's pawn on f5 (37, negative for Black) and
  // White's on e5 (36).
  EXPECT_EQ(engine.game.position.board[37], -PAWN);
  EXPECT_EQ(engine.game.position.board[36], PAWN);
  EXPECT_EQ(Run("e5e6"), "");
  EXPECT_EQ(engine.game.position.board[37], -PAWN);
  EXPECT_EQ(engine.game.position.hash_key, ComputeHashKey(engine.game.position));
  EXPECT_EQ(engine.game.position.pawn_hash_key, ComputePawnKey(engine.game.position));
}

// A real switch would restart the history and set repetition_end to 1. The position is copied by
// value first, so the comparison is with the state before the command.
TEST_F(Commands, SideSwitchToTheSideAlreadyToMoveChangesNothing) {
  Run("force");
  PlayAll({"g1f3", "g8f6"});
  const Position before = engine.game.position;
  Run("white");
  EXPECT_EQ(engine.game.position.hash_key, before.hash_key);
  EXPECT_EQ(engine.game.position.repetition_end, before.repetition_end);
}

// The position with Black to move counts as the first occurrence, and four plies lead back to it.
// The eighth move therefore brings the third occurrence, just as from a new game.
TEST_F(Commands, RepetitionCountsFromTheSideSwitch) {
  Run("black");  // Black to move in the initial position
  std::string out = PlayAll({"g8f6", "g1f3", "f6g8", "f3g1", "g8f6", "g1f3", "f6g8"});
  EXPECT_EQ(out, "");
  EXPECT_EQ(Run("f3g1"), "1/2-1/2 (Draw by repetition)\n");
}

// Repetition claims are printed along the way and thrown away here; they do not keep further moves
// from being played, as the final ply of 4000 shows. The number of keys in use must never exceed
// GAME_HISTORY_KEEP, and the last of them is always that of the present position.
TEST_F(Commands, ThousandsOfReversibleMovesKeepTheHistoryBounded) {
  Run("force");
  const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 4000; ++i) {
    ::testing::internal::CaptureStdout();
    HandleLine(engine, cycle[i % 4]);
    ::testing::internal::GetCapturedStdout();
    ASSERT_LE(engine.game.position.repetition_end - engine.game.position.repetition_start, GAME_HISTORY_KEEP);
    ASSERT_EQ(engine.game.key_history[engine.game.position.repetition_end - 1],
              engine.game.position.hash_key);
  }
  EXPECT_EQ(engine.game.ply, 4000);
  EXPECT_EQ(engine.game.position.repetition_start, 0);
  EXPECT_EQ(engine.game.position.repetition_end, GAME_HISTORY_KEEP);
  // The kept keys must still be enough to recognise the repetition.
  EXPECT_EQ(IsDraw(engine.game.position, engine.game.key_history), 1);
  // An irreversible move starts the stretch afresh at slot 0.
  EXPECT_EQ(Run("e2e4"), "");
  EXPECT_EQ(engine.game.position.repetition_end, 1);
}

struct TrimCase {
  const char* line;
  const char* trimmed;
};

// Leading space has to stay, since it decides whether a line matches a command. The "\xff" row
// covers a byte that is negative where char is signed, a value isspace must not be given directly.
TEST(TrimLine, RemovesTrailingWhiteSpaceOnly) {
  const TrimCase cases[] = {
      {"go\r", "go"},      {"go \t\r\n\v\f", "go"},
      {"  go", "  go"},    {"", ""},
      {" \t\r\n", ""},     {"level 40 5 0 \n", "level 40 5 0"},
      {"\xff \n", "\xff"},
  };
  for (const TrimCase& c : cases) {
    // TrimLine shortens the text in place, so each literal is first copied into a writable array.
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%s", c.line);
    TrimLine(buffer);
    EXPECT_STREQ(buffer, c.trimmed);
  }
}

}  // namespace
