// Limits that keep each fuzz input cheap where the engine's own work per
// command is large and adds nothing a smaller amount would not reach. The
// engine's routines are linked through wrappers (-Wl,--wrap, see
// CMakeLists.txt); with the settings at their defaults the wrappers only
// pass the calls on.
#pragma once

#include <cstdint>

#include "search/hash_table.h"

// The depth of the searches that ponder or analyse (EngineSearch with its
// pondering flag set) is at most this; 0 leaves the depth the engine asks for.
// They end with no move of their own, so one ply reaches their code while
// the engine's move search at full limit keeps giving a move to ponder on.
extern int fuzz_ponder_depth;

// One "dumphash" in this many (the process's first among them) writes its
// 64 MiB file; the others keep the table's written entries in memory, and
// a later load of that file sets the table from them, exactly as reading
// the file would. 0: every dump writes its file.
extern int fuzz_dump_period;

// Declares that the hash file `name` holds these entries at these indices
// and empty entries everywhere else, as a dump of such a table would: a
// load of it during this input sets the table from them without reading
// the file.
void KeepHashFile(const char* name, const uint32_t* indices, const HashEntry* entries, uint32_t count);

// Before each input: kept and loaded copies of hash files are forgotten.
void StartInputLimits();
