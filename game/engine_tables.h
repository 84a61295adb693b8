// The engine's tables built at start-up, each layer by its own builder in a
// fixed order, and the transposition table and the searches' pawn table
// brought into memory.
#pragma once

#include <cstddef>

struct EngineSearches;

// Builds everything once at start-up: the board's copy routine, bit-scan
// tables and keys, the geometry, the evaluation's tables, the large-page
// hint for the transposition table, and clears that table.
void InitTables();
// InitTables for a program that has only just started: the transposition
// table (and the pawn table its engine's searches allocated) still hold the
// zero bytes they start with, so they are not cleared once more: writing
// 72 MiB of zeros would delay the banner (WarmUpTables brings the pages in
// after it).
void InitTablesAtStart();
// Brings every page of the transposition table and of the pawn table of
// the engine's searches into memory, each written once with the byte it
// holds: the system's first touch of a page
// (a large page is zeroed then, and on a virtual machine the host may have
// to supply it) would otherwise fall into the first search and take much
// of its time. Called at start-up after the banner, before any input.
void WarmUpTables(const EngineSearches& searches);
// WarmUpTables in steps: brings in the pages of the next `bytes` of the
// tables and says whether all of them are in now. A static table that a
// resized one has replaced is skipped (the new one was zeroed, so touched,
// when it was made).
bool WarmUpTablesFor(size_t bytes, const EngineSearches& searches);
