// The transposition table's file and its allocated sizes.
#include "game/hash_file.h"

#include <cstdint>
#include <cstdio>

#include "platform/file_replacement.h"
#include "platform/large_block.h"
#include "platform/platform.h"
#include "search/hash_table.h"

namespace {

constexpr int ENTRY_BYTES = 16;
// The file goes through a buffer on the stack of this many entries (16 KiB):
// nothing is allocated while running.
constexpr int FILE_CHUNK_ENTRIES = 1024;
constexpr long FILE_BYTES = long(HASH_TABLE_SIZE) * ENTRY_BYTES;

constexpr size_t FILE_CHUNK_BYTES = size_t(FILE_CHUNK_ENTRIES) * ENTRY_BYTES;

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

int SetHashTableSize(uint64_t megabytes) {
  if (megabytes < 1) megabytes = 1;
  uint64_t whole = 1;  // the largest power of two of MiB in the request
  while (whole <= megabytes / 2) whole *= 2;
  // The bytes, and the slack that puts the table on a large page's
  // boundary, must be a size this build can ask for.
  if (whole > (SIZE_MAX - LARGE_PAGE_BYTES) >> 20) return 0;
  const size_t bytes = size_t(whole) << 20;
  const size_t entries = bytes / sizeof(HashSlot);
  if (entries == HashTableEntries() && HashTableData() != nullptr) return 1;
  // The new table first, so that the old one stays when it cannot be had;
  // the old block is then given back.
  void* block;
  HashSlot* entries_start = static_cast<HashSlot*>(AllocateLargeBlock(bytes, &block));
  if (!entries_start) return 0;
  FreeLargeBlock(UseHashTable(entries_start, entries, block));
  return 1;
}

void AllocateStartTable() {
  if (HashTableData() != nullptr) return;
  // Halved until the memory can be had (1 MiB at the least), so that a
  // start never fails for the table's sake.
  for (size_t bytes = size_t(HASH_TABLE_SIZE) * sizeof(HashSlot); bytes >= (size_t(1) << 20); bytes /= 2) {
    void* block;
    HashSlot* entries = static_cast<HashSlot*>(AllocateLargeBlock(bytes, &block, false));
    if (!entries) continue;
    UseHashTable(entries, bytes / sizeof(HashSlot), block);
    return;
  }
}

HashFileResult LoadHashFile(const char* name, bool exact_size) {
  if (hash_table == nullptr) return HashFileResult::NOT_DEFAULT_SIZE;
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
  unsigned char file_buffer[FILE_CHUNK_BYTES];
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
      HashEntry entry;
      entry.info = uint32_t(GetLittleEndian(in, 4));
      entry.score = int32_t(uint32_t(GetLittleEndian(in + 4, 4)));
      entry.key = GetLittleEndian(in + 8, 8);
      hash_table[index] = SealEntry(entry);
    }
    if (entries < want) break;
  }
  std::fclose(file);
  return result;
}

HashFileResult DumpHashFile(const char* name) {
  if (hash_table == nullptr) return HashFileResult::NOT_DEFAULT_SIZE;
  FileReplacement out;
  FileRefusal refusal;
  if (!BeginReplacement(out, name, &refusal)) return Refused(refusal);
  unsigned char file_buffer[FILE_CHUNK_BYTES];
  bool written = true;
  for (uint32_t index = 0; written && index < HASH_TABLE_SIZE; index += FILE_CHUNK_ENTRIES) {
    for (int i = 0; i < FILE_CHUNK_ENTRIES; ++i) {
      const HashEntry entry = OpenSlot(hash_table[index + i]);
      unsigned char* out_entry = file_buffer + i * ENTRY_BYTES;
      PutLittleEndian(out_entry, entry.info, 4);
      PutLittleEndian(out_entry + 4, uint32_t(entry.score), 4);
      PutLittleEndian(out_entry + 8, entry.key, 8);
    }
    written = std::fwrite(file_buffer, 1, sizeof(file_buffer), out.file) == sizeof(file_buffer);
  }
  return FinishReplacement(out, written) ? HashFileResult::DONE : HashFileResult::NOT_WRITTEN;
}
