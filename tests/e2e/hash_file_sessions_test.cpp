// The hash file is the same in all three programs: a table dumped by tarn64
// after a search, loaded by any program and dumped again, gives a file
// byte for byte the same as the one it loaded.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

constexpr size_t kHashFileBytes = size_t(1) << 26;

// The table after one search of the start position by tarn64.
const std::string& DumpedByTarn64() {
  static std::string file;
  if (file.empty()) {
    Session dump;
    dump.steps = {{"level 0 1 0\ngo\n", 0, ""}, {"dumphash\nquit\n", 0, "\nmove "}};
    const Result result = RunSession(Program::Tarn64, dump);
    const auto found = result.files.find("hash");
    if (found != result.files.end()) file = found->second;
  }
  return file;
}

class HashFileSession : public ::testing::TestWithParam<Program> {};

TEST_P(HashFileSession, LoadedAndDumpedAgainGivesTheSameBytes) {
  REQUIRE_PROGRAM(Program::Tarn64);
  REQUIRE_PROGRAM(GetParam());
  const std::string& original = DumpedByTarn64();
  ASSERT_EQ(original.size(), kHashFileBytes);
  // A searched table is not empty.
  ASSERT_NE(original.find_first_not_of('\0'), std::string::npos);

  Session session;
  session.files["hash"] = original;
  session.timeout_ms = 120000;
  session.steps = {{"loadhash\ndumphash\nquit\n", 0, ""}};
  const Result result = RunSession(GetParam(), session);
  ASSERT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_EQ(result.exit_status, 0) << result.output;
  const auto again = result.files.find("hash");
  ASSERT_NE(again, result.files.end()) << result.output;
  ASSERT_EQ(again->second.size(), kHashFileBytes);
  EXPECT_TRUE(again->second == original) << "the file dumped again differs";
}

INSTANTIATE_TEST_SUITE_P(Programs, HashFileSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
