// The engine's start-up tables: each layer builds its own, in the order the
// later ones need (the slider tables scan bits with the board's tables);
// the transposition table gets the platform's large-page hint, and it and
// the pawn table of the engine's searches are brought into memory page by
// page.
#include "game/engine_tables.h"

#include <cstdint>

#include "board/bits.h"
#include "board/keys.h"
#include "board/position_copy.h"
#include "eval/evaluate.h"
#include "game/engine_search.h"
#include "game/hash_file.h"
#include "movegen/tables.h"
#include "platform/platform.h"
#include "search/hash_table.h"

namespace {

// One write to each 4 KiB page, of the byte already there.
void TouchPages(void* start, size_t bytes) {
  volatile unsigned char* bytes_at = static_cast<unsigned char*>(start);
  for (size_t at = 0; at < bytes; at += 4096) bytes_at[at] = bytes_at[at];
}

}  // namespace

void InitTablesAtStart() {
  SelectPositionCopy();
  AllocateStartTable();  // the transposition table at its default size, with the large-page hint
  BuildBitScanTables();
  InitKeys();
  InitGeometry();
  BuildEvaluationTables();
}

bool WarmUpTablesFor(size_t bytes, const EngineSearches& searches) {
  struct Region {
    unsigned char* start;
    size_t bytes;
    size_t warmed;  // bytes from the start already brought in
  };
  static Region regions[] = {{nullptr, 0, 0}, {nullptr, 0, 0}};
  // The transposition table of start-up is brought in here; one of a size
  // set later was brought in as it was cleared.
  Region& table = regions[0];
  unsigned char* const in_use = reinterpret_cast<unsigned char*>(HashTableData());
  if (table.start != in_use) {
    const bool first = table.start == nullptr;
    table = {in_use, HashTableEntries() * sizeof(HashSlot), 0};
    if (!first) table.warmed = table.bytes;
  }
  // The pawn table of the searches, fresh from the system when it is new.
  Region& pawns = regions[1];
  unsigned char* const pawn_table = reinterpret_cast<unsigned char*>(searches.thread->pawn_table);
  if (pawns.start != pawn_table) pawns = {pawn_table, PAWN_TABLE_BYTES, 0};
  bool all_in = true;
  for (Region& region : regions) {
    // Steps of whole pages (the regions are), so no page is skipped.
    const size_t step = bytes < region.bytes - region.warmed ? bytes : region.bytes - region.warmed;
    TouchPages(region.start + region.warmed, step);
    region.warmed += step;
    bytes -= step;
    all_in = all_in && region.warmed == region.bytes;
  }
  return all_in;
}

void WarmUpTables(const EngineSearches& searches) { WarmUpTablesFor(SIZE_MAX, searches); }

void InitTables() {
  InitTablesAtStart();
  ClearHashTable();
}
