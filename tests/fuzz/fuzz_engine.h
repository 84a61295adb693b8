// What the fuzz targets share: a private working directory, standard output
// sent to /dev/null, the engine put back into its start-up state before
// each input, command lines handled as the command loop does with checks
// on the game after each, and standard input fed from the input's bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/types.h"
#include "protocol/engine.h"

// Searches inside the fuzz targets stop at this depth so that every input
// stays fast.
constexpr int FUZZ_SEARCH_DEPTH = 3;

// Once per process: tables, working directory, standard output.
void FuzzSetUp();

// Before each input: the state the engine has right after start-up (new
// game, clock, mode flags, speed estimate, search memories, an empty
// transposition and pawn hash tables, fresh log and error files). A file "hash" stays.
void ResetEngine();
// The engine the runs feed, for a target that runs its loop itself.
Engine& FuzzedEngine();
// ResetEngine for the extended-mode targets: the extended protocol on, a
// search of two plies, and an empty standard input.
void ResetExtendedEngine();

// After each input: the log and error files closed, so that what the C
// library allocated for them during the input is freed within it
// (libFuzzer runs an input a second time, looking for leaks, whenever it
// frees less than it allocates).
void EndInput();

// Standard input reads these bytes and then reaches its end.
void FeedStandardInput(const uint8_t* data, size_t size);

// One command line through the loop's dispatch and its ending, with the
// game checked afterwards: a move the engine played must be in the legal
// list of the position before it, and the game must stay a legal position.
void Command(const char* line);

// Command() with a check between the line's own handling and the loop's
// step after it (the engine's answer, pondering, analysis): `after_line`
// sees the game as the line itself left it.
void Command(const char* line, void (*after_line)());

// The checks alone, for a game changed outside Command().
void CheckGame();

// Every derived field of p (piece sets, kings, material, counts, line
// words, both keys) must agree with its board; aborts otherwise.
void CheckConsistent(const Position& p);

// Whether a and b are the same game state: board and every derived field,
// rights, en-passant target, side, the repetition flag, and the keys of
// their reversible stretches in the key history (`a_keys` and `b_keys` hold
// copies of those stretches, `a_count` and `b_count` keys long).
bool SamePosition(const Position& a, const uint64_t* a_keys, int a_count, const Position& b,
                  const uint64_t* b_keys, int b_count);

// Writes a file in the working directory.
void WriteFile(const char* name, const uint8_t* data, size_t size);

// Plays the legal move of the game with the given index (modulo the number
// of legal moves) as a typed line. Returns 0 when there is no legal move.
int PlayLegalMove(unsigned index);
