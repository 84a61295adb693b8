// One move of the game: playing it on the game's position with the result
// claims, the engine's own turn with its answer, and pondering afterwards.
#pragma once

#include "board/types.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_voice.h"
#include "game/game_record.h"

// Plays a legal move on the game's position, logs it in the output's files
// and claims mate, stalemate or a draw in its voice; returns 1 when the game
// is over after it.
int PlayGameMove(Game& game, EngineOutput& output, Move m);

// Claims mate, stalemate or a draw when the game is over, setting force
// mode; returns 1 then, else 0. The claim has the voice's form; the modern
// mode claims its draws but plays on (returning 0), as long as the front
// end sends moves.
int ClaimGameEnd(Game& game, const EngineVoice& voice);
// Claims mate or stalemate when the side to move has no move; 1 then.
int ClaimMateOrStalemate(Game& game, const EngineVoice& voice);

// The board part of a game move: makes it on the game's position, counts it
// and keeps the game's key history at the front of its array. Nothing is
// logged, recorded or claimed.
void AdvanceGame(Game& game, Move m);

// The engine's answer `best` (a legal move): written, the clock stopped, the
// move played.
void PlayEngineMove(Clock& clock, Game& game, EngineOutput& output, Move best);
// The default mode's answer: PlayEngineMove, then pondering.
void AnswerMove(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output, Move best);

// The think ending of the default command loop: search, answer, ponder.
void EngineTurn(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output);

// A legal move of the game's position for a search that ended on the clock
// without one: the table's move when it is legal, else the first of the
// legal list; 0 when there is no legal move.
Move MoveWithoutSearch(const Game& game);

// The reply to expect after the engine's move: the search's second move,
// else the table's move for the position, kept in the searches'
// ponder_move; 0 when there is none.
Move FindPonderMove(EngineSearches& searches, const Game& game);
// Whether to ponder on ponder_move now: pondering on, not in force mode, a
// legal move; then announces it and notes it as the game's pondered move.
bool StartPondering(Clock& clock, Game& game, EngineOutput& output, Move ponder_move);
// After the engine's move in the default mode: finds the reply to expect
// and, when pondering is on, searches it until input arrives.
void PonderAfterMove(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output);

// A move to suggest in the game's position: the reply expected after the
// engine's move (ponder_move, the last search's), else the table's move for
// the position; 0 when there is none.
Move ExpectedReply(const Game& game, Move ponder_move);

// Sets up the game's position from a FEN with both move counters (the
// halfmove clock counts towards the hundred-ply rule) and starts the game
// record there; false, changing nothing, for a malformed or illegal
// position.
bool SetUpPosition(Game& game, const char* fen);

// Whether neither side can ever mate: no pawns, rooks or queens, and at
// most one minor piece, or bishops only, all on squares of one colour.
int InsufficientMaterial(const Position& p);

// Makes `white` (1) or Black (0) the side to move of the game. When
// the side really changes, the en-passant target is cleared and the key
// history starts afresh from the new key. Returns 0, changing nothing,
// when the side to move is in check, since the other side could then take
// its king.
int SetSideToMove(Game& game, int white);

// Moves the last GAME_HISTORY_KEEP keys of the game's stretch to the front
// when it holds more, so the history never outgrows its array.
void KeepGameHistoryBounded(Game& game);
