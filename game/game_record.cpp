// The game record behind "undo" and "remove": a start position and the
// moves since, replayed on a take-back.
#include "game/game_record.h"

#include <cstring>

#include "board/new_game.h"
#include "game/game_flow.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "movegen/generate.h"

namespace {

struct GameStart {
  Position position;
  uint64_t keys[GAME_HISTORY_KEEP];  // the game's key stretch, from slot 0
  int key_count;
  int ply;
};

GameStart start;
Move moves[GAME_RECORD_SIZE];
int move_count = 0;
int end_index = -1;  // moves up to and including the one that ended the game
int force_before_end = 0;

// The stretch of the game's keys: it always begins at slot 0 and never
// holds more than GAME_HISTORY_KEEP keys (KeepGameHistoryBounded).
void SaveStart(GameStart& into) {
  const Position& p = game_position;
  into.position = p;
  int first = p.repetition_start;
  if (p.repetition_end - first > GAME_HISTORY_KEEP) first = p.repetition_end - GAME_HISTORY_KEEP;
  into.key_count = p.repetition_end - first;
  std::memcpy(into.keys, key_history + first, sizeof(uint64_t) * into.key_count);
  into.position.repetition_start = 0;
  into.position.repetition_end = into.key_count;
  into.ply = game_ply;
}

void RestoreStart(const GameStart& from) {
  game_position = from.position;
  std::memcpy(key_history, from.keys, sizeof(uint64_t) * from.key_count);
  game_ply = from.ply;
}

// Replays the first `count` recorded moves from the start. A move played
// in the game is followed by the end-of-game test, whose repetition scan
// sets the position's repetition flag whenever the side to move has a
// move (the table keys such positions apart); the replay makes the same
// scan, so the game comes back with the flags it had.
void ReplayFromStart(int count) {
  RestoreStart(start);
  for (int i = 0; i < count; ++i) {
    AdvanceGame(moves[i]);
    Move legal[LEGAL_LIST_SIZE];
    if (GenerateLegalMoves(game_position, legal) != legal) IsDraw(game_position);
  }
}

// A full record keeps its newer half: the start moves forward over the
// older half, and the game itself is put back as it was.
void FoldOlderHalf() {
  static GameStart live;
  SaveStart(live);
  const int fold = GAME_RECORD_SIZE / 2;
  ReplayFromStart(fold);
  SaveStart(start);
  std::memmove(moves, moves + fold, sizeof(Move) * (move_count - fold));
  move_count -= fold;
  if (end_index >= 0) end_index = end_index > fold ? end_index - fold : -1;
  RestoreStart(live);
}

}  // namespace

void StartGameRecord() {
  SaveStart(start);
  move_count = 0;
  end_index = -1;
}

void RecordGameMove(Move m) {
  if (move_count == GAME_RECORD_SIZE) FoldOlderHalf();
  moves[move_count++] = m;
}

void RecordGameEnd(int force_before) {
  if (end_index >= 0) return;
  end_index = move_count;
  force_before_end = force_before;
}

int RecordedMoves() { return move_count; }

int TakeBackMoves(LogFiles& files, int plies, int* ended, int* force_before) {
  if (plies > move_count) plies = move_count;
  if (plies < 0) plies = 0;
  *ended = 0;
  if (plies == 0) return 0;
  const int keep = move_count - plies;
  if (end_index > keep) {
    *ended = 1;
    if (force_before) *force_before = force_before_end;
    end_index = -1;
  }
  ReplayFromStart(keep);
  move_count = keep;
  RewriteLogFile(files);
  return plies;
}

void RewriteLogFile(LogFiles& files) {
  RestartLogFile(files);
  char text[8];
  for (int i = 0; i < move_count; ++i) LogPrintf(files, "%s\n", CoordinateText(moves[i], text));
}

namespace {

// One kept game: the position, its key history, the record and its ply.
struct KeptGame {
  Position position;
  uint64_t keys[KEY_HISTORY_SIZE];
  int ply;
  GameStart start;
  Move moves[GAME_RECORD_SIZE];
  int move_count;
  int end_index;
  int force_before_end;
};
KeptGame kept;

}  // namespace

void KeepGame() {
  kept.position = game_position;
  std::memcpy(kept.keys, key_history, sizeof kept.keys);
  kept.ply = game_ply;
  kept.start = start;
  std::memcpy(kept.moves, moves, sizeof(Move) * size_t(move_count));
  kept.move_count = move_count;
  kept.end_index = end_index;
  kept.force_before_end = force_before_end;
}

void BringBackGame() {
  game_position = kept.position;
  std::memcpy(key_history, kept.keys, sizeof kept.keys);
  game_ply = kept.ply;
  start = kept.start;
  std::memcpy(moves, kept.moves, sizeof(Move) * size_t(kept.move_count));
  move_count = kept.move_count;
  end_index = kept.end_index;
  force_before_end = kept.force_before_end;
}
