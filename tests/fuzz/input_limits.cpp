// The wrappers behind input_limits.h, and the one of loading a hash file.
#include "tests/fuzz/input_limits.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "board/types.h"
#include "search/hash_table.h"
#include "tests/fuzz/table_writes.h"

int fuzz_ponder_depth = 0;
int fuzz_hash_dumps = -1;

namespace {

int dumps = 0;

// The table as the last whole-file load of this input left it: while the
// file is unchanged, a later load gives exactly this table again, which a
// copy makes without decoding 64 MiB once more.
HashEntry loaded_table[HASH_TABLE_SIZE];
bool loaded_valid = false;
char loaded_name[64];

bool IsWholeTableFile(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && S_ISREG(info.st_mode) &&
         uint64_t(info.st_size) == uint64_t(HASH_TABLE_SIZE) * 16;
}

}  // namespace

void StartInputLimits() {
  dumps = 0;
  loaded_valid = false;
}

extern "C" {

Move __real__Z7IterateRK8Positionii(const Position& position, int ponder, int max_depth);
int __real__Z12DumpHashFilePKc(const char* name);
void __real__Z12LoadHashFilePKc(const char* name);

Move __wrap__Z7IterateRK8Positionii(const Position& position, int ponder, int max_depth) {
  if (ponder && fuzz_ponder_depth > 0 && max_depth > fuzz_ponder_depth) max_depth = fuzz_ponder_depth;
  return __real__Z7IterateRK8Positionii(position, ponder, max_depth);
}

int __wrap__Z12DumpHashFilePKc(const char* name) {
  if (fuzz_hash_dumps >= 0 && dumps >= fuzz_hash_dumps) return 1;
  ++dumps;
  loaded_valid = false;
  return __real__Z12DumpHashFilePKc(name);
}

// Any entry of the table may change.
void __wrap__Z12LoadHashFilePKc(const char* name) {
  NoteWholeHashTable();
  if (loaded_valid && strncmp(name, loaded_name, sizeof loaded_name) == 0) {
    memcpy(hash_table, loaded_table, sizeof loaded_table);
    return;
  }
  const bool whole = IsWholeTableFile(name);
  __real__Z12LoadHashFilePKc(name);
  // A short file leaves part of the table as it was, so only a whole one
  // is kept.
  if (fuzz_hash_dumps >= 0 && whole && strlen(name) < sizeof loaded_name) {
    memcpy(loaded_table, hash_table, sizeof loaded_table);
    strcpy(loaded_name, name);
    loaded_valid = true;
  }
}

}  // extern "C"
