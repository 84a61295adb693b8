// The engine's own commands for a person testing it: the evaluation, move words, line tests, move files, the
// search test over a recorded game and the hash file.
#pragma once

#include "board/types.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_voice.h"
#include "game/game_record.h"

void PrintEvaluation(const Game& game);                            // "eval", from White's side
void PrintMoveWord(const EngineVoice& voice, const char* number);  // "printmove"
// "tracepv": the tokens after the word, played on a copy of the game's position.
void TracePv(const Game& game, const char* const* moves, int count);
// "read" and "testgame": 1 when the file was processed, 0 when it could
// not be opened.
int ReadMoveFile(Game& game, EngineOutput& output, const char* name);
int TestGame(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output, const char* name);
// "loadhash" and "dumphash", answered in the voice.
void LoadHash(const EngineVoice& voice);
void DumpHash(const EngineVoice& voice);
