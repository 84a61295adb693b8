// The engine's own commands for a person testing it: the evaluation, move words, line tests, move files, the
// search test over a recorded game and the hash file.
#pragma once

#include "board/types.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_voice.h"

void PrintEvaluation(Position& p);                                 // "eval", from White's side
void PrintMoveWord(const EngineVoice& voice, const char* number);  // "printmove"
void TracePv(const char* const* moves, int count);                 // "tracepv": the tokens after the word
// "read" and "testgame": 1 when the file was processed, 0 when it could
// not be opened.
int ReadMoveFile(EngineOutput& output, const char* name);
int TestGame(EngineSearches& searches, Clock& clock, EngineOutput& output, const char* name);
// "loadhash" and "dumphash", answered in the voice.
void LoadHash(const EngineVoice& voice);
void DumpHash(const EngineVoice& voice);
