// The transposition table's file and its size. The file holds the default
// table's entries in index order, every field little-endian, so that all
// builds of the engine read each other's files; it is opened only when it
// is a regular file, and replaced only once the whole table is on the disk.
// Another size than the default is allocated here, on large pages where the
// system has them.
#pragma once

#include <cstdint>

// What became of a hash file.
enum class HashFileResult {
  DONE,
  CANNOT_OPEN,       // missing or unreadable; for a dump, not writable there
  NOT_REGULAR,       // a folder, a FIFO or a device: refused without waiting
  WRONG_SIZE,        // not the table's size, when that was required
  NOT_DEFAULT_SIZE,  // the file holds a table of the default size only
  NOT_WRITTEN,       // writing failed; the file saved before is untouched
};
// Reads the file into the table in index order. A short file replaces the
// entries it holds whole, a long one is read as far as the table goes;
// with `exact_size`, a file of any size but the table's changes nothing.
HashFileResult LoadHashFile(const char* name, bool exact_size);
// Writes the table to the file, replacing it only once the whole table is
// on the disk.
HashFileResult DumpHashFile(const char* name);

// Makes the table the largest power-of-two number of entries that fits in
// `megabytes` MiB (at least 1 MiB), empty. The default size uses the static
// table again; any other is allocated here, so this is called between
// searches, never during one. The same size as now changes nothing. 1 on
// success; 0 when the memory cannot be had, and the old table stays.
int SetHashTableSize(uint64_t megabytes);
