// Thinking lines, the speed estimate and the end-of-search report.
#pragma once

#include "board/types.h"

extern unsigned long nps_estimate;
extern uint64_t nps_sum;
extern uint32_t nps_samples;

// What a thinking line's score is: exact, or a lower bound (a root move
// that failed high, before its re-search).
enum { THINKING_EXACT = 0, THINKING_LOWER_BOUND = 1 };
void PrintThinking(int depth, int score, const Move* line, int bound = THINKING_EXACT);
// The root move searched next, its number counted from 1 (UCI front ends
// show it).
void ReportRootMove(int depth, Move move, int number);
// The end of an iteration: UCI front ends get its line once more.
void ReportIteration(int depth, int score, const Move* line);
// cpu_start: processor seconds, ms_start: wall-clock ms noted when Iterate began.
void EndOfSearchReport(double cpu_start, long ms_start);
