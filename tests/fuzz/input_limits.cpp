// The wrappers behind input_limits.h, and the one of loading a hash file.
#include "tests/fuzz/input_limits.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/types.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/hash_file.h"
#include "search/iterate.h"
#include "tests/fuzz/table_writes.h"

int fuzz_ponder_depth = 0;
int fuzz_dump_period = 0;

namespace {

// The table as the last whole-file load of this input left it: while the
// file is unchanged, a later load gives exactly this table again, which a
// copy makes without decoding 64 MiB once more.
HashSlot loaded_table[HASH_TABLE_SIZE];
bool loaded_valid = false;
char loaded_name[64];

// A hash file known by its non-empty entries (a dump kept in memory, or a
// file the target wrote), as long as the file is not written again.
constexpr uint32_t KEPT_CAPACITY = 1u << 20;
uint32_t kept_indices[KEPT_CAPACITY];
HashEntry kept_entries[KEPT_CAPACITY];
uint32_t kept_count = 0;
bool kept_valid = false;
// A dump that wrote its file also keeps its entries, and the next load of
// that file checks that it gives exactly the table the kept entries make.
bool kept_for_check = false;
char kept_name[64];

unsigned long dumps = 0;

// The entries a load of the file can change: its whole entries, from the
// first; none when it is no regular file (missing, or a folder, which the
// loader refuses) or, when the exact size is asked for, not of that size.
uint64_t EntriesInFile(const char* name, bool exact_size) {
  struct stat info;
  if (stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  if (exact_size && uint64_t(info.st_size) != uint64_t(HASH_TABLE_SIZE) * 16) return 0;
  const uint64_t entries = uint64_t(info.st_size) / 16;
  return entries < HASH_TABLE_SIZE ? entries : HASH_TABLE_SIZE;
}

bool Fits(const char* name) { return strlen(name) < sizeof kept_name; }

// The table becomes the kept file's: every entry written so far empty
// again, then the kept ones, each noted for the next reset.
void KeepWrittenEntries(const char* name, const uint32_t* written, uint32_t count) {
  strcpy(kept_name, name);
  for (uint32_t i = 0; i < count; ++i) {
    kept_indices[i] = written[i];
    kept_entries[i] = OpenSlot(hash_table[written[i]]);
  }
  kept_count = count;
}

// After a load of a file a dump wrote: the table must hold the kept
// entries and empty ones everywhere else.
void CheckAgainstKept() {
  const HashEntry empty = {};
  const HashSlot empty_slot = {};
  uint32_t filled = 0;
  for (uint32_t i = 0; i < kept_count; ++i) {
    const HashEntry loaded = OpenSlot(hash_table[kept_indices[i]]);
    if (memcmp(&loaded, &kept_entries[i], sizeof(HashEntry)) != 0) {
      fprintf(stderr, "fuzz check failed: a loaded entry differs from the one dumped\n");
      abort();
    }
    filled += memcmp(&kept_entries[i], &empty, sizeof empty) != 0;
  }
  uint32_t found = 0;
  for (uint32_t index = 0; index < HASH_TABLE_SIZE; ++index)
    found += memcmp(&hash_table[index], &empty_slot, sizeof empty_slot) != 0;
  if (found != filled) {
    fprintf(stderr, "fuzz check failed: the loaded table holds entries the dump did not\n");
    abort();
  }
}

void LoadKeptFile() {
  uint32_t count = 0;
  const uint32_t* written = WrittenHashEntries(&count);
  if (written) {
    for (uint32_t i = 0; i < count; ++i) memset(&hash_table[written[i]], 0, sizeof(HashSlot));
  } else {
    ClearHashTable();
  }
  for (uint32_t i = 0; i < kept_count; ++i) {
    hash_table[kept_indices[i]] = SealEntry(kept_entries[i]);
    NoteHashEntry(kept_indices[i]);
  }
}

}  // namespace

void KeepHashFile(const char* name, const uint32_t* indices, const HashEntry* entries, uint32_t count) {
  kept_valid = Fits(name) && count <= KEPT_CAPACITY;
  kept_for_check = false;
  if (!kept_valid) return;
  strcpy(kept_name, name);
  memcpy(kept_indices, indices, sizeof(uint32_t) * count);
  memcpy(kept_entries, entries, sizeof(HashEntry) * count);
  kept_count = count;
}

void StartInputLimits() {
  loaded_valid = false;
  kept_valid = false;
  kept_for_check = false;
}

extern "C" {

SearchResult __real__Z12EngineSearchR14EngineSearchesR5ClockRK8Position12SearchLimits(
    EngineSearches& searches, Clock& clock, const Position& position, SearchLimits limits);
HashFileResult __real__Z12DumpHashFilePKc(const char* name);
HashFileResult __real__Z12LoadHashFilePKcb(const char* name, bool exact_size);

SearchResult __wrap__Z12EngineSearchR14EngineSearchesR5ClockRK8Position12SearchLimits(
    EngineSearches& searches, Clock& clock, const Position& position, SearchLimits limits) {
  if (limits.pondering && fuzz_ponder_depth > 0 && limits.max_depth > fuzz_ponder_depth) {
    limits.max_depth = fuzz_ponder_depth;
  }
  return __real__Z12EngineSearchR14EngineSearchesR5ClockRK8Position12SearchLimits(searches, clock, position,
                                                                                  limits);
}

// The table is empty but for the entries written since its last clear, so
// those entries are the whole content of the file a dump would write.
HashFileResult __wrap__Z12DumpHashFilePKc(const char* name) {
  loaded_valid = false;
  uint32_t count = 0;
  const uint32_t* written = WrittenHashEntries(&count);
  const bool keep = fuzz_dump_period > 0 && written && Fits(name);
  kept_valid = false;
  kept_for_check = false;
  if (keep) KeepWrittenEntries(name, written, count);
  if (keep && dumps++ % unsigned(fuzz_dump_period) != 0) {
    kept_valid = true;
    return HashFileResult::DONE;
  }
  const HashFileResult result = __real__Z12DumpHashFilePKc(name);
  kept_for_check = keep && result == HashFileResult::DONE;
  return result;
}

// The entries the file holds may change, and are noted for the next reset.
HashFileResult __wrap__Z12LoadHashFilePKcb(const char* name, bool exact_size) {
  if (kept_valid && strcmp(name, kept_name) == 0) {
    LoadKeptFile();
    return HashFileResult::DONE;
  }
  const uint64_t entries = EntriesInFile(name, exact_size);
  const bool whole = entries == HASH_TABLE_SIZE;
  if (whole) {
    NoteWholeHashTable();
  } else {
    for (uint32_t i = 0; i < uint32_t(entries); ++i) NoteHashEntry(i);
  }
  if (loaded_valid && strcmp(name, loaded_name) == 0) {
    memcpy(hash_table, loaded_table, sizeof loaded_table);
    return HashFileResult::DONE;
  }
  const HashFileResult loaded = __real__Z12LoadHashFilePKcb(name, exact_size);
  if (kept_for_check && strcmp(name, kept_name) == 0) {
    CheckAgainstKept();
    kept_for_check = false;
  }
  // A short file leaves part of the table as it was, so only a whole one
  // is kept.
  if (whole && Fits(name)) {
    memcpy(loaded_table, hash_table, sizeof loaded_table);
    strcpy(loaded_name, name);
    loaded_valid = true;
  }
  return loaded;
}

}  // extern "C"
