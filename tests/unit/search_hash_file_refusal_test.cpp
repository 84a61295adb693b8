// The hash file's refusals and failures: a name that holds no regular file
// is refused at once (a FIFO without a writer does not hold the engine
// up), a load that asks for the exact size refuses any other, and a dump
// that cannot finish leaves the file saved before as it was, with no new
// file beside it. The table keeps what it held in every case.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "game/hash_file.h"
#include "search/hash_table.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

constexpr size_t kFileBytes = size_t(HASH_TABLE_SIZE) * 16;

// A few entries that a load or a failed dump must leave as they are.
void Mark() {
  hash_table[0] = SealEntry({0x1234567u, -77, 0xfeedfacecafebeefULL});
  hash_table[HASH_TABLE_SIZE - 1] = SealEntry({0x89abcdeu, 5, 0x0123456789abcdefULL});
}
bool Marked() {
  const HashEntry first = OpenSlot(hash_table[0]), last = OpenSlot(hash_table[HASH_TABLE_SIZE - 1]);
  return first.info == 0x1234567u && first.score == -77 && first.key == 0xfeedfacecafebeefULL &&
         last.key == 0x0123456789abcdefULL;
}

bool IsRegularFile(const char* name) {
  struct stat info;
  return stat(name, &info) == 0 && S_ISREG(info.st_mode);
}

class HashFileRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.ok());
    Mark();
  }
  void TearDown() override { ClearHashTable(); }
  ScratchDirectory scratch;
};

TEST_F(HashFileRefusal, LoadOfWhatIsNoRegularFile) {
  struct Case {
    const char* what;
    const char* name;
    std::function<int()> make;
    HashFileResult result;
  } cases[] = {
      {"a folder", "folder", [] { return mkdir("folder", 0755); }, HashFileResult::NOT_REGULAR},
      {"a FIFO without a writer", "fifo", [] { return mkfifo("fifo", 0644); }, HashFileResult::NOT_REGULAR},
      {"a device", "/dev/null", [] { return 0; }, HashFileResult::NOT_REGULAR},
      {"nothing", "absent", [] { return 0; }, HashFileResult::CANNOT_OPEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.make(), 0);
    EXPECT_EQ(LoadHashFile(c.name, false), c.result);
    EXPECT_EQ(LoadHashFile(c.name, true), c.result);
    EXPECT_TRUE(Marked());
  }
}

TEST_F(HashFileRefusal, ExactSizeLoadTakesOnlyAWholeTable) {
  struct Case {
    const char* what;
    size_t bytes;
    bool exact;
    HashFileResult result;
  } cases[] = {
      {"short", 32, true, HashFileResult::WRONG_SIZE},
      {"an entry too long", kFileBytes + 16, true, HashFileResult::WRONG_SIZE},
      {"empty", 0, true, HashFileResult::WRONG_SIZE},
      {"whole", kFileBytes, true, HashFileResult::DONE},
      {"short, read as far as it goes", 32, false, HashFileResult::DONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mark();
    ScratchDirectory::Write("hash", std::string(c.bytes, '\x11'));
    EXPECT_EQ(LoadHashFile("hash", c.exact), c.result);
    const bool loaded = c.result == HashFileResult::DONE;
    EXPECT_EQ(OpenSlot(hash_table[0]).key, loaded ? 0x1111111111111111ULL : 0xfeedfacecafebeefULL);
    EXPECT_EQ(OpenSlot(hash_table[HASH_TABLE_SIZE - 1]).key,
              loaded && c.bytes == kFileBytes ? 0x1111111111111111ULL : 0x0123456789abcdefULL);
  }
}

// A file-size limit below the table's size: the write fails (the signal
// it raises is ignored, as the engine ignores it).
int LimitFileSize() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return -1;
  limit.rlim_cur = 1 << 20;
  return setrlimit(RLIMIT_FSIZE, &limit);
}
void LiftFileSizeLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
}

TEST_F(HashFileRefusal, DumpThatCannotFinishLeavesTheSavedFile) {
  const std::string saved(kFileBytes, '\x5a');
  struct Case {
    const char* what;
    std::function<int()> make;  // after "hash" was saved
    HashFileResult result;
  } cases[] = {
      {"over a file-size limit", LimitFileSize, HashFileResult::NOT_WRITTEN},
      {"the new file's name taken by a folder", [] { return mkdir("hash.tmp", 0755); },
       HashFileResult::CANNOT_OPEN},
  };
  void (*const old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory::Write("hash", saved);
    ASSERT_EQ(c.make(), 0);
    EXPECT_EQ(DumpHashFile("hash"), c.result);
    LiftFileSizeLimit();
    EXPECT_TRUE(ScratchDirectory::Read("hash") == saved) << "the saved file changed";
    EXPECT_FALSE(IsRegularFile("hash.tmp"));
    EXPECT_TRUE(Marked());
    remove("hash.tmp");
  }
  signal(SIGXFSZ, old_handler);

  // "hash" itself no regular file: it stays what it is.
  remove("hash");
  ASSERT_EQ(mkfifo("hash", 0644), 0);
  EXPECT_EQ(DumpHashFile("hash"), HashFileResult::NOT_REGULAR);
  struct stat info;
  ASSERT_EQ(stat("hash", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_FALSE(IsRegularFile("hash.tmp"));
}

}  // namespace
