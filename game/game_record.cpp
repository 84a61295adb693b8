// The game and its record behind "undo" and "remove": a start position and
// the moves since, replayed on a take-back.
#include "game/game_record.h"

#include <cstring>

#include "board/new_game.h"
#include "game/game_flow.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "movegen/generate.h"

namespace {

// The stretch of the game's keys: it always begins at slot 0 and never
// holds more than GAME_HISTORY_KEEP keys (KeepGameHistoryBounded).
void SaveStart(const Game& game, GameStart& into) {
  const Position& p = game.position;
  into.position = p;
  int first = p.repetition_start;
  if (p.repetition_end - first > GAME_HISTORY_KEEP) first = p.repetition_end - GAME_HISTORY_KEEP;
  into.key_count = p.repetition_end - first;
  std::memcpy(into.keys, game.key_history + first, sizeof(uint64_t) * into.key_count);
  into.position.repetition_start = 0;
  into.position.repetition_end = into.key_count;
  into.ply = game.ply;
}

void RestoreStart(Game& game, const GameStart& from) {
  game.position = from.position;
  std::memcpy(game.key_history, from.keys, sizeof(uint64_t) * from.key_count);
  game.ply = from.ply;
}

// Replays the first `count` recorded moves from the start. A move played
// in the game is followed by the end-of-game test, whose repetition scan
// sets the position's repetition flag whenever the side to move has a
// move (the table keys such positions apart); the replay makes the same
// scan, so the game comes back with the flags it had.
void ReplayFromStart(Game& game, int count) {
  RestoreStart(game, game.record.start);
  for (int i = 0; i < count; ++i) {
    AdvanceGame(game, game.record.moves[i]);
    Move legal[LEGAL_LIST_SIZE];
    if (GenerateLegalMoves(game.position, legal) != legal) IsDraw(game.position, game.key_history);
  }
}

// A full record keeps its newer half: the start moves forward over the
// older half, and the game itself is put back as it was.
void FoldOlderHalf(Game& game) {
  MoveRecord& record = game.record;
  GameStart live;
  SaveStart(game, live);
  const int fold = GAME_RECORD_SIZE / 2;
  ReplayFromStart(game, fold);
  SaveStart(game, record.start);
  std::memmove(record.moves, record.moves + fold, sizeof(Move) * (record.move_count - fold));
  record.move_count -= fold;
  if (record.end_index >= 0) record.end_index = record.end_index > fold ? record.end_index - fold : -1;
  RestoreStart(game, live);
}

}  // namespace

void NewGame(Game& game) {
  game.position = InitialPosition();
  game.key_history[0] = game.position.hash_key;
  game.force_mode = 0;
  game.engine_side = BLACK;
  game.ply = 0;
  StartGameRecord(game);
}

void StartGameRecord(Game& game) {
  SaveStart(game, game.record.start);
  game.record.move_count = 0;
  game.record.end_index = -1;
}

void RecordGameMove(Game& game, Move m) {
  MoveRecord& record = game.record;
  if (record.move_count == GAME_RECORD_SIZE) FoldOlderHalf(game);
  record.moves[record.move_count++] = m;
}

void RecordGameEnd(Game& game, int force_before) {
  MoveRecord& record = game.record;
  if (record.end_index >= 0) return;
  record.end_index = record.move_count;
  record.force_before_end = force_before;
}

int RecordedMoves(const Game& game) { return game.record.move_count; }

int TakeBackMoves(Game& game, LogFiles& files, int plies, int* ended, int* force_before) {
  MoveRecord& record = game.record;
  if (plies > record.move_count) plies = record.move_count;
  if (plies < 0) plies = 0;
  *ended = 0;
  if (plies == 0) return 0;
  const int keep = record.move_count - plies;
  if (record.end_index > keep) {
    *ended = 1;
    if (force_before) *force_before = record.force_before_end;
    record.end_index = -1;
  }
  ReplayFromStart(game, keep);
  record.move_count = keep;
  RewriteLogFile(game, files);
  return plies;
}

void RewriteLogFile(const Game& game, LogFiles& files) {
  RestartLogFile(files);
  char text[8];
  for (int i = 0; i < game.record.move_count; ++i)
    LogPrintf(files, "%s\n", CoordinateText(game.record.moves[i], text));
}
