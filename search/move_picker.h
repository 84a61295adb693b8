// Move ordering: hash move, good captures, killers, history, the rest; lazy
// generation per ply, and the killer and history memories.
#pragma once

#include "board/types.h"

constexpr int MOVE_LIST_SIZE = 1000;

extern int move_phase[MAX_PLY + 1];
extern Move move_list[MAX_PLY + 1][MOVE_LIST_SIZE];
extern Move* move_end[MAX_PLY + 1];
extern Move* move_next[MAX_PLY + 1];
extern int good_captures[MAX_PLY + 1];
extern Move killer1[MAX_PLY + 1];
extern Move killer2[MAX_PLY + 1];
extern int64_t history[4096];
extern int capture_scores[MOVE_LIST_SIZE];

void ResetMovePicker(int ply);
Move NextMove(const Position& position, int ply);
void RecordCutoff(int ply, int end, Move move);
void ClearKillersAndHistory();
// Stable exchange sort of moves[0..n) by scores, highest first.
void SortByScore(Move* moves, int* scores, int n);
