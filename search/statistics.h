// Thinking lines, the speed estimate and the end-of-search report.
#pragma once

#include "board/types.h"

extern unsigned long nps_estimate;
extern uint64_t nps_sum;
extern uint32_t nps_samples;

void PrintThinking(int depth, int score, const Move* line);
// cpu_start: processor seconds, ms_start: wall-clock ms noted when Iterate began.
void EndOfSearchReport(double cpu_start, long ms_start);
