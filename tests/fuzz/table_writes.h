// The entries of the transposition and pawn hash tables that the engine has
// written since they were last cleared, so that the reset between two fuzz
// inputs clears those entries alone instead of all 72 MiB. The engine's
// writers are linked through wrappers (-Wl,--wrap, see CMakeLists.txt) that
// note each entry; loading a hash file notes the whole table
// (input_limits.cpp).
#pragma once

#include <cstdint>

// Puts both tables back to zero bytes (the pawn table of the engine's
// searches, pawn_table), the transposition table at its default size. Clears check the whole tables
// afterwards until a few have done so after noted writes; should an entry have been written past the
// wrappers, it says so and clears the tables in full from then on.
struct PawnHashEntry;
void ClearWrittenEntries(PawnHashEntry* pawn_table);

// Counts the whole transposition table as written (a hash file loaded).
void NoteWholeHashTable();

// The transposition-table entries noted since the last clear, `*count` of
// them; nullptr when the whole table counts as written.
const uint32_t* WrittenHashEntries(uint32_t* count);

// Notes one transposition-table entry as written.
void NoteHashEntry(uint32_t index);
