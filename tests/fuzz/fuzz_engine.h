// What the fuzz targets share: a private working directory, standard output
// sent to /dev/null, the engine put back into its start-up state before
// each input, command lines handled as the command loop does with checks
// on the game after each, and standard input fed from the input's bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Searches inside the fuzz targets stop at this depth so that every input
// stays fast.
constexpr int FUZZ_SEARCH_DEPTH = 3;

// Once per process: tables, working directory, standard output.
void FuzzSetUp();

// Before each input: the state the engine has right after start-up (new
// game, clock, mode flags, speed estimate, search memories, an empty
// transposition and pawn hash tables, fresh log and error files). A file "hash" stays.
void ResetEngine();

// Standard input reads these bytes and then reaches its end.
void FeedStandardInput(const uint8_t* data, size_t size);

// One command line through the loop's dispatch and its ending, with the
// game checked afterwards: a move the engine played must be in the legal
// list of the position before it, and the game must stay a legal position.
void Command(const char* line);

// The checks alone, for a game changed outside Command().
void CheckGame();

// Writes a file in the working directory.
void WriteFile(const char* name, const uint8_t* data, size_t size);

// Plays the legal move of the game with the given index (modulo the number
// of legal moves) as a typed line. Returns 0 when there is no legal move.
int PlayLegalMove(unsigned index);
