// The transposition table: storage, size, clearing, probe, store, the
// stored move and the hash file, which holds the entries in index order,
// every field little-endian, so that all builds of the engine read each
// other's files.
#include "search/hash_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/keys.h"
#include "driver/file_replacement.h"
#include "driver/platform.h"

HashEntry hash_table[HASH_TABLE_SIZE];

namespace {

// The table in use: its entries and the mask that makes a key an index.
// Kept together, so that a probe reads both from one cache line.
struct TableInUse {
  HashEntry* entries;
  size_t mask;
};
TableInUse table = {hash_table, HASH_TABLE_SIZE - 1};
// The block an allocated table lies in; nullptr while the default is used.
void* allocated_block = nullptr;

constexpr size_t LARGE_PAGE = size_t(1) << 21;
constexpr int ENTRY_BYTES = 16;
constexpr int FILE_CHUNK_ENTRIES = 4096;
constexpr long FILE_BYTES = long(HASH_TABLE_SIZE) * ENTRY_BYTES;

// I/O goes through one static buffer: nothing is allocated while running.
unsigned char file_buffer[FILE_CHUNK_ENTRIES * ENTRY_BYTES];

inline HashEntry& EntryOf(uint64_t key) { return table.entries[size_t(key) & table.mask]; }

// A position seen once before on the path or in the game has entries of its own.
inline uint64_t LookupKey(const Position& p) { return p.repeated ? p.hash_key ^ repetition_key : p.hash_key; }

// Every score the search stores lies strictly inside the window. Anything
// else comes from a loaded file (or memory gone bad) and is treated as an
// empty entry: no caller may negate INT_MIN, and a bound of exactly +-20000
// would let a root move score no better than the window's edge and leave
// the root without a best move.
inline bool ScoreInWindow(int32_t score) { return score > -INFINITE_SCORE && score < INFINITE_SCORE; }

void PutLittleEndian(unsigned char* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t GetLittleEndian(const unsigned char* in, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(in[i]) << (8 * i);
  return value;
}

// A hash file that was not opened, by the platform's reason.
HashFileResult Refused(FileRefusal refusal) {
  return refusal == FileRefusal::NOT_REGULAR ? HashFileResult::NOT_REGULAR : HashFileResult::CANNOT_OPEN;
}

}  // namespace

void ClearHashTable() { std::memset(table.entries, 0, (table.mask + 1) * sizeof(HashEntry)); }

int SetHashTableSize(uint64_t megabytes) {
  if (megabytes < 1) megabytes = 1;
  uint64_t whole = 1;  // the largest power of two of MiB in the request
  while (whole <= megabytes / 2) whole *= 2;
  // The bytes, and the slack that puts the table on a large page's
  // boundary, must be a size this build can ask for.
  if (whole > (SIZE_MAX - LARGE_PAGE) >> 20) return 0;
  const size_t bytes = size_t(whole) << 20;
  const size_t entries = bytes / sizeof(HashEntry);
  if (entries == table.mask + 1) return 1;
  if (entries == HASH_TABLE_SIZE) {
    std::free(allocated_block);
    allocated_block = nullptr;
    table = {hash_table, HASH_TABLE_SIZE - 1};
    ClearHashTable();
    return 1;
  }
  void* block = std::malloc(bytes + LARGE_PAGE);
  if (!block) return 0;
  HashEntry* entries_start =
      reinterpret_cast<HashEntry*>((reinterpret_cast<uintptr_t>(block) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1));
  // Advised before the first touch, so that zeroing it brings in large pages.
  AdviseLargePages(entries_start, bytes);
  std::memset(entries_start, 0, bytes);
  std::free(allocated_block);
  allocated_block = block;
  table = {entries_start, entries - 1};
  return 1;
}

size_t HashTableEntries() { return table.mask + 1; }

int HashFullPermill() {
  // The first thousand entries stand for the whole table.
  const size_t sample = HashTableEntries() < 1000 ? HashTableEntries() : 1000;
  size_t used = 0;
  for (size_t i = 0; i < sample; ++i) used += table.entries[i].info != 0;
  return int(used * 1000 / sample);
}

int ProbeHash(const Position& position, int ply, int end, int* score, Move* move) {
  const uint64_t key = LookupKey(position);
  const HashEntry& entry = EntryOf(key);
  if (entry.key != key || !ScoreInWindow(entry.score)) {
    *score = 0;
    *move = 0;
    return HASH_NONE;
  }
  *move = entry.info >> 8;
  const int bound = int(entry.info & 3);
  const int stored = entry.score;
  // Exact mate scores count the distance from the stored position and are
  // usable at any depth.
  if (bound == HASH_EXACT) {
    if (stored < -MATE_THRESHOLD) {
      *score = stored + ply;
      return HASH_EXACT;
    }
    if (stored > MATE_THRESHOLD) {
      *score = stored - ply;
      return HASH_EXACT;
    }
  }
  *score = stored;
  if (int((entry.info >> 2) & 63) >= end - ply) return bound;
  return (bound == HASH_UPPER || bound == HASH_EXACT) ? HASH_SHALLOW : HASH_NONE;
}

void StoreHash(const Position& position, int ply, int end, int score, int bound, Move move) {
  const uint64_t key = LookupKey(position);
  HashEntry& entry = EntryOf(key);
  if (bound == HASH_EXACT) {
    if (score > MATE_THRESHOLD) score += ply;
    else if (score < -MATE_THRESHOLD) score -= ply;
  }
  entry.score = score;
  entry.key = key;
  entry.info = uint32_t((end - ply) & 63) << 2 | uint32_t(bound & 3) | move << 8;
}

Move StoredMove(const Position& position) {
  const uint64_t key = LookupKey(position);
  const HashEntry& entry = EntryOf(key);
  if (entry.key != key || !ScoreInWindow(entry.score)) return 0;
  return entry.info >> 8;
}

HashFileResult LoadHashFile(const char* name, bool exact_size) {
  if (table.entries != hash_table) return HashFileResult::NOT_DEFAULT_SIZE;
  FileRefusal refusal;
  FILE* file = OpenRegularFile(name, "rb", &refusal);
  if (file == nullptr) return Refused(refusal);
  if (exact_size) {
    const bool sized = std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == FILE_BYTES;
    if (!sized || std::fseek(file, 0, SEEK_SET) != 0) {
      std::fclose(file);
      return HashFileResult::WRONG_SIZE;
    }
  }
  HashFileResult result = HashFileResult::DONE;
  uint32_t index = 0;
  while (index < HASH_TABLE_SIZE) {
    size_t want = HASH_TABLE_SIZE - index;
    if (want > FILE_CHUNK_ENTRIES) want = FILE_CHUNK_ENTRIES;
    const size_t got = std::fread(file_buffer, 1, want * ENTRY_BYTES, file);
    if (got == 0 && index == 0 && std::ferror(file)) {
      // Opened but not readable from the first byte: as good as missing.
      result = HashFileResult::CANNOT_OPEN;
      break;
    }
    // Only whole entries are taken; a torn last entry leaves the old one.
    const size_t entries = got / ENTRY_BYTES;
    for (size_t i = 0; i < entries; ++i, ++index) {
      const unsigned char* in = file_buffer + i * ENTRY_BYTES;
      HashEntry& entry = hash_table[index];
      entry.info = uint32_t(GetLittleEndian(in, 4));
      entry.score = int32_t(uint32_t(GetLittleEndian(in + 4, 4)));
      entry.key = GetLittleEndian(in + 8, 8);
    }
    if (entries < want) break;
  }
  std::fclose(file);
  return result;
}

HashFileResult DumpHashFile(const char* name) {
  if (table.entries != hash_table) return HashFileResult::NOT_DEFAULT_SIZE;
  FileReplacement out;
  FileRefusal refusal;
  if (!BeginReplacement(out, name, &refusal)) return Refused(refusal);
  bool written = true;
  for (uint32_t index = 0; written && index < HASH_TABLE_SIZE; index += FILE_CHUNK_ENTRIES) {
    for (int i = 0; i < FILE_CHUNK_ENTRIES; ++i) {
      const HashEntry& entry = hash_table[index + i];
      unsigned char* out_entry = file_buffer + i * ENTRY_BYTES;
      PutLittleEndian(out_entry, entry.info, 4);
      PutLittleEndian(out_entry + 4, uint32_t(entry.score), 4);
      PutLittleEndian(out_entry + 8, entry.key, 8);
    }
    written = std::fwrite(file_buffer, 1, sizeof(file_buffer), out.file) == sizeof(file_buffer);
  }
  return FinishReplacement(out, written) ? HashFileResult::DONE : HashFileResult::NOT_WRITTEN;
}
