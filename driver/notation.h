// Move text: parsing coordinate notation, the legality check, and the
// protocol and coordinate forms of a move word.
#pragma once

#include "board/types.h"

Move ParseMove(const Position& p, const char* text);
int IsLegalMove(const Position& p, Move m);
char* MoveText(Move m, char* buffer);        // protocol form, castling as O-O / O-O-O
char* CoordinateText(Move m, char* buffer);  // plain coordinates, for the log
// The form of the engine's own moves: MoveText, or in the modern mode the
// coordinates, castling as the king's move like every other move.
char* ProtocolMoveText(Move m, char* buffer);

// Keeps the key-history slot behind a position while legal moves of it are
// made on scratch copies, and puts it back afterwards.
struct KeptHistorySlot {
  explicit KeptHistorySlot(const Position& p) : slot(p.repetition_end), key(key_history[p.repetition_end]) {}
  ~KeptHistorySlot() { key_history[slot] = key; }
  int slot;
  uint64_t key;
};
