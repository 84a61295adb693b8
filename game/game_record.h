// The game the engine plays: its position with the key history and the
// plies since set-up, the side the engine plays, force mode and the other
// modes of its play, and the
// record behind "undo" and "remove" (the position the game started from
// with its keys, and the moves played since). Taking moves back replays the
// rest from the start.
#pragma once

#include "board/types.h"
#include "game/engine_state.h"
#include "game/log_files.h"

// The most keys the game keeps in its reversible stretch; after more than
// 100 the draw test answers 1 whatever the older keys were.
constexpr int GAME_HISTORY_KEEP = 101;

// Moves the record holds; when it is full its older half is folded into the
// start position, so only the latest moves can then be taken back.
constexpr int GAME_RECORD_SIZE = 4096;

// Where the recorded moves start: the position and its key stretch, from
// slot 0, and its ply.
struct GameStart {
  Position position;
  uint64_t keys[GAME_HISTORY_KEEP];
  int key_count;
  int ply;
};

struct MoveRecord {
  GameStart start;
  Move moves[GAME_RECORD_SIZE];
  int move_count = 0;
  int end_index = -1;        // moves up to and including the one that ended the game
  int force_before_end = 0;  // the force mode before that end set it
};

struct Game {
  Position position;
  // Keys of the game's positions since its last irreversible move, from
  // slot 0; moves made on copies of the position append behind them as
  // scratch space. A search keeps a history of its own (the game's part
  // copied in), so that searches never write this one.
  uint64_t key_history[KEY_HISTORY_SIZE];
  int ply = 0;              // moves played since set-up
  int force_mode = 0;       // 1: the engine neither thinks after a move nor ponders
  int engine_side = BLACK;  // colour the engine plays, WHITE or BLACK
  Move pondered_move = 0;   // the move the last pondering search began with, kept for hints
  PlayModes modes;          // how the engine plays it, kept from game to game
  MoveRecord record;
};

// The initial position with its key history at slot 0, force mode off, the
// engine playing Black, no plies, and the record started there.
void NewGame(Game& game);

// Starts the record at the game's position as it stands: after the new-game
// set-up, a "setboard", or a change of the side to move.
void StartGameRecord(Game& game);

// Notes a move just played on the game's position.
void RecordGameMove(Game& game, Move m);

// Notes that the last recorded move ended the game; `force_before` is the
// force mode the engine was in before the end set it.
void RecordGameEnd(Game& game, int force_before);

// Number of moves that can be taken back.
int RecordedMoves(const Game& game);

// Takes back `plies` moves (at most as many as were recorded): the game,
// its key history, its ply and "log.txt" then hold the moves before them.
// Returns the number taken back. When the moves taken back include the one
// that ended the game, *force_before (if given) is set to the force mode
// from before that end and 1 is stored in *ended; else *ended is 0.
int TakeBackMoves(Game& game, LogFiles& files, int plies, int* ended, int* force_before);

// Writes the game log afresh with the recorded moves.
void RewriteLogFile(const Game& game, LogFiles& files);
