// The game's position and per-game driver flags, and the new-game set-up.
#pragma once

#include "board/types.h"

extern Position game_position;
extern int force_mode;   // 1: the engine neither thinks after a move nor ponders
extern int engine_side;  // colour the engine plays, WHITE or BLACK
extern int game_ply;     // moves played since set-up

// Puts the initial position into game_position, starts the key history at
// slot 0 and resets force_mode, engine_side (Black) and game_ply.
void NewGame();

// Sets the line-occupancy words of p from p.occupied.
void SetLineOccupancy(Position& p);

// The initial board in square order (a1 first), signed piece codes.
const int* InitialBoard();
