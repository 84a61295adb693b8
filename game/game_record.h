// The record of the game for "undo" and "remove": the position the game
// started from with its key history, and the moves played since, in fixed
// static storage. Taking moves back replays the rest from the start.
#pragma once

#include "board/types.h"
#include "game/log_files.h"

// Moves the record holds; when it is full its older half is folded into the
// start position, so only the latest moves can then be taken back.
constexpr int GAME_RECORD_SIZE = 4096;

// Starts the record at game_position as it stands: after the new-game set-up,
// a "setboard", or a change of the side to move.
void StartGameRecord();

// Notes a move just played on game_position.
void RecordGameMove(Move m);

// Notes that the last recorded move ended the game; `force_before` is the
// force mode the engine was in before the end set it.
void RecordGameEnd(int force_before);

// Number of moves that can be taken back.
int RecordedMoves();

// Takes back `plies` moves (at most as many as were recorded): the game,
// its key history, game_ply and "log.txt" then hold the moves before them.
// Returns the number taken back. When the moves taken back include the one
// that ended the game, *force_before (if given) is set to the force mode
// from before that end and 1 is stored in *ended; else *ended is 0.
int TakeBackMoves(LogFiles& files, int plies, int* ended, int* force_before);

// Writes the game log afresh with the recorded moves.
void RewriteLogFile(LogFiles& files);

// Keeps the whole game (position, key history, record) aside, and brings
// the kept game back: a set-up that fails half-way changes nothing.
void KeepGame();
void BringBackGame();
