// "loadhash" when the name "hash" is a folder: on Linux it opens but cannot
// be read; the answer is the one for a missing file, as on Windows, and the
// table keeps what it held.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "search/hash_table.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

TEST(HashFileFolder, IsAnsweredAsNotFoundAndChangesNothing) {
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.ok());
  ASSERT_EQ(mkdir("hash", 0755), 0);
  hash_table[12345] = HashEntry{0x1234567u, -77, 0xfeedfacecafebeefULL};
  ::testing::internal::CaptureStdout();
  LoadHashFile("hash");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File not found: hash\n");
  EXPECT_EQ(hash_table[12345].info, 0x1234567u);
  EXPECT_EQ(hash_table[12345].score, -77);
  EXPECT_EQ(hash_table[12345].key, 0xfeedfacecafebeefULL);
  rmdir("hash");
  ClearHashTable();
}

}  // namespace
