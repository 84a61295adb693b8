// The engine's own clock: limits for one move and the charge afterwards.
#pragma once

#include <cstdint>

extern int time_left;     // centiseconds
extern int increment;     // seconds
extern long search_start_ms;
extern unsigned long soft_limit;  // centiseconds
extern unsigned long hard_limit;  // centiseconds
extern uint32_t poll_interval;    // nodes between polls
extern int64_t poll_countdown;

void StartClock();
void StopClock();
// Centiseconds from search_start_ms to now; safe across the 32-bit wrap.
unsigned long ElapsedCentiseconds();
