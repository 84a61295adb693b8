// Move text: parsing coordinate notation and the legality check; the
// printed forms of a move word come with it from board/move_text.h.
#pragma once

#include "board/move_text.h"
#include "board/types.h"
#include "game/engine_voice.h"

Move ParseMove(const Position& p, const char* text);
int IsLegalMove(const Position& p, Move m);
// The form of the engine's own moves in the voice: MoveText, or in the
// modern mode the coordinates, castling as the king's move like every
// other move.
char* ProtocolMoveText(const EngineVoice& voice, Move m, char* buffer);
