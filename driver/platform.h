// The few things that differ between the Linux and Windows programs: the
// millisecond wall clock, processor time, the input-waiting test and the
// start-up of standard input and output.
#pragma once

// Wall clock in milliseconds, truncated to a signed 32-bit value.
long WallClockMs();
// Processor time used by the program, in seconds.
double CpuSeconds();
// Non-zero when a line (or end of input) is waiting on standard input.
int InputWaiting();
// Ignores the interrupt signal and makes standard input and output unbuffered.
void PlatformStartup();
