// The game record: taking moves back restores the position, its key history
// and the move count, also after the record has filled and folded its older
// half into the start, and tells when the moves taken back had ended the game.
#include <gtest/gtest.h>

#include <cstring>

#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

// The clock the tests set and read.
Clock test_clock;
// The game log the tests write (in the working folder, as the default mode)
// and the voice the game's claims are in.
EngineOutput output;
LogFiles& files = output.files;

struct Snapshot {
  Position position;
  uint64_t keys[GAME_HISTORY_KEEP];
  int ply;
};

Snapshot Take(const Game& game) {
  Snapshot s;
  s.position = game.position;
  std::memcpy(s.keys, game.key_history, sizeof s.keys);
  s.ply = game.ply;
  return s;
}

void ExpectSameGame(const Game& game, const Snapshot& s) {
  EXPECT_EQ(std::memcmp(&s.position, &game.position, sizeof(Position)), 0);
  EXPECT_EQ(std::memcmp(s.keys, game.key_history, sizeof(uint64_t) * game.position.repetition_end), 0);
  EXPECT_EQ(s.ply, game.ply);
}

class GameRecord : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  void SetUp() override { NewGame(game); }
  // The knights' shuffle: reversible plies that keep the history at its bound.
  void Shuffle(int plies) {
    const char* const cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1", "c6b8"};
    for (int i = 0; i < plies; ++i) {
      const Move m = ParseMove(game.position, cycle[(game.ply) % 8]);
      ASSERT_TRUE(IsLegalMove(game.position, m));
      AdvanceGame(game, m);
      RecordGameMove(game, m);
    }
  }
  Snapshot Take() const { return ::Take(game); }
  void ExpectSameGame(const Snapshot& s) const { ::ExpectSameGame(game, s); }
  Game game;
};

TEST_F(GameRecord, TakeBackRestoresTheGameAndStopsAtItsStart) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  Shuffle(150);
  const Snapshot before = Take();
  Shuffle(3);
  int ended = -1;
  EXPECT_EQ(TakeBackMoves(game, files, 3, &ended, nullptr), 3);
  EXPECT_EQ(ended, 0);
  ExpectSameGame(before);
  EXPECT_EQ(RecordedMoves(game), 150);
  EXPECT_EQ(TakeBackMoves(game, files, 500, &ended, nullptr), 150);
  EXPECT_EQ(game.ply, 0);
  EXPECT_EQ(game.position.repetition_end, 1);
  EXPECT_EQ(TakeBackMoves(game, files, 1, &ended, nullptr), 0);
}

TEST_F(GameRecord, AFullRecordKeepsItsNewerMoves) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  Shuffle(GAME_RECORD_SIZE - 2);
  const Snapshot before = Take();
  Shuffle(7);  // the record folds on the way
  const Snapshot after = Take();
  int ended = -1;
  EXPECT_EQ(TakeBackMoves(game, files, 7, &ended, nullptr), 7);
  ExpectSameGame(before);
  Shuffle(7);
  ExpectSameGame(after);
  EXPECT_EQ(RecordedMoves(game), GAME_RECORD_SIZE - 2 + 7 - GAME_RECORD_SIZE / 2);
}

TEST_F(GameRecord, TellsWhenTheMovesTakenBackHadEndedTheGame) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  Shuffle(4);
  RecordGameEnd(game, 0);  // as if the fourth ply had ended the game
  Shuffle(2);
  int ended = -1, force_before = -1;
  EXPECT_EQ(TakeBackMoves(game, files, 2, &ended, &force_before), 2);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(TakeBackMoves(game, files, 1, &ended, &force_before), 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(force_before, 0);
  // The end is forgotten once taken back.
  Shuffle(1);
  EXPECT_EQ(TakeBackMoves(game, files, 1, &ended, &force_before), 1);
  EXPECT_EQ(ended, 0);
}

}  // namespace

// A played move's end-of-game test marks a repeated position; taking a later
// move back must give the position back marked, as the game had it.
TEST_F(GameRecord, TakeBackKeepsTheRepetitionFlag) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"})
    PlayGameMove(game, output, ParseMove(game.position, text));
  ASSERT_EQ(game.position.repeated, 1);
  const Snapshot repeated = Take();
  PlayGameMove(game, output, ParseMove(game.position, "e2e4"));
  int ended = 0;
  ASSERT_EQ(TakeBackMoves(game, files, 1, &ended, nullptr), 1);
  ExpectSameGame(repeated);
}

// A position reached the third time ends the game before its repetition
// scan sets the flag, which keeps the value of the position before; looking
// up a move to ponder on must not set it either, or a take-back of a later
// move gives back another flag than the game had.
TEST_F(GameRecord, PonderLookupLeavesTheGameFlagForTakeBack) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  // The start comes back the third time from a position not seen before.
  for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8", "g1h3", "g8h6", "h3g1", "h6g8"})
    PlayGameMove(game, output, ParseMove(game.position, text));
  game.modes.ponder_enabled = 0;
  EngineSearches searches;
  const Snapshot third = Take();
  PonderAfterMove(searches, test_clock, game, output);
  ExpectSameGame(third);
  PlayGameMove(game, output, ParseMove(game.position, "e2e4"));
  int ended = 0;
  ASSERT_EQ(TakeBackMoves(game, files, 1, &ended, nullptr), 1);
  ExpectSameGame(third);
}
