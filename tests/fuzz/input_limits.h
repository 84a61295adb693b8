// Limits that keep each fuzz input cheap where the engine's own work per
// command is large and adds nothing a smaller amount would not reach. The
// engine's routines are linked through wrappers (-Wl,--wrap, see
// CMakeLists.txt); with the settings at their defaults the wrappers only
// pass the calls on.
#pragma once

// The depth of the searches that ponder or analyse (Iterate with its
// ponder flag set) is at most this; 0 leaves the depth the engine asks for.
// They end with no move of their own, so one ply reaches their code while
// the engine's move search at full limit keeps giving a move to ponder on.
extern int fuzz_ponder_depth;

// At most this many "dumphash" writes per input reach the file (64 MiB
// each); later ones leave the file as the first wrote it and report
// success. Negative: no limit.
extern int fuzz_hash_dumps;

// Before each input: the count of dumps starts again and a kept copy of a
// loaded file is forgotten.
void StartInputLimits();
