// Saved files are never lost and no file name holds the engine up: a
// "dumphash" killed at any moment, or failing at a file-size limit, leaves
// the file saved before byte for byte; a FIFO or a device named for
// "loadhash", "dumphash", "read" or "testgame" is refused at once, and the
// engine goes on answering; the extended mode names the cause and loads
// only a file of the table's size.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

constexpr size_t kHashFileBytes = size_t(1) << 26;

// A saved table whose every part differs from the others and from an
// empty one, so that a file cut short or written over shows.
const std::string& SavedFile() {
  static const std::string file = [] {
    std::string bytes(kHashFileBytes, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
      state = state * 1103515245u + 12345u;
      byte = char(state >> 24);
    }
    return bytes;
  }();
  return file;
}

std::string FileOr(const Result& result, const std::string& name, const std::string& otherwise) {
  const auto found = result.files.find(name);
  return found == result.files.end() ? otherwise : found->second;
}

bool SameAsSaved(const Result& result) { return FileOr(result, "hash", "(none)") == SavedFile(); }

// The saved file is there as it was, with no new file left beside it.
void ExpectSavedFileAlone(const Result& result) {
  EXPECT_TRUE(SameAsSaved(result)) << "hash holds " << FileOr(result, "hash", "").size() << " bytes";
  EXPECT_EQ(result.files.count("hash.tmp"), 0u);
}

// A scripted session in the default or the extended mode.
Session ScriptIn(bool extended, const std::string& input) {
  Session session = Script(input);
  if (extended) session.arguments = {"--extended"};
  return session;
}

class SavedFileSession : public ::testing::TestWithParam<Program> {};

// Killed while it loads the file it saved and writes it again, at several
// moments: the file is still the one saved, and the next engine started in
// that folder dumps over it, whatever the killed one left beside it.
TEST_P(SavedFileSession, KilledDuringDumpLeavesTheSavedFile) {
  REQUIRE_PROGRAM(GetParam());
  for (int delay_ms : {0, 5, 10, 20, 35, 50}) {
    SCOPED_TRACE("killed " + std::to_string(delay_ms) + " ms after dumphash");
    Session killed;
    killed.files["hash"] = SavedFile();
    killed.timeout_ms = 120000;
    killed.steps = {
        {"loadhash\nprintmove 5900\n", 0, ""}, {"dumphash\n", 0, "e2e4\n"}, {"", delay_ms, "", SIGTERM}};
    const Result first = RunSession(GetParam(), killed);
    ASSERT_FALSE(first.timed_out) << first.output << first.error_output;
    EXPECT_TRUE(SameAsSaved(first)) << "hash holds " << FileOr(first, "hash", "").size() << " bytes";

    Session next;
    next.files = first.files;
    next.timeout_ms = 120000;
    next.steps = {{"loadhash\ndumphash\nquit\n", 0, ""}};
    const Result second = RunToCleanExit(GetParam(), next);
    EXPECT_EQ(second.output, Transcript({"", ""}));
    ExpectSavedFileAlone(second);
  }
}

// A dump that meets a file-size limit fails with the usual answer; the
// program is not ended by the limit's signal and the saved file stays.
// Under wine the Windows program, which knows no such signal, is ended by
// it; the saved file stays all the same.
TEST_P(SavedFileSession, FileSizeLimitFailsTheDump) {
  REQUIRE_PROGRAM(GetParam());
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "default");
    Session session = ScriptIn(extended, "dumphash\nprintmove 5900\nquit\n");
    session.files["hash"] = SavedFile();
    session.file_size_limit = 1 << 25;
    if (GetParam() == Program::TarnWin) {
      const Result result = RunSession(GetParam(), session);
      EXPECT_TRUE(SameAsSaved(result));
      continue;
    }
    const Result result = RunToCleanExit(GetParam(), session);
    EXPECT_EQ(result.output, Transcript({"Could not write the hash file: hash\n", "e2e4\n"}));
    ExpectSavedFileAlone(result);
  }
}

// FIFOs without a writer named "hash" and as move files, and a device:
// each refused at once, as a missing file is answered.
TEST_P(SavedFileSession, FifosAndDevicesAreRefusedAtOnce) {
  REQUIRE_PROGRAM(GetParam());
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "default");
    Session session = ScriptIn(
        extended, "loadhash\ndumphash\nread moves\ntestgame moves\nread /dev/null\nprintmove 5900\nquit\n");
    session.fifos = {"hash", "moves"};
    session.timeout_ms = 20000;
    const Result result = RunToCleanExit(GetParam(), session);
    const std::string cause = extended ? " (not a regular file)" : "";
    EXPECT_EQ(result.output, Transcript({"File not found: hash" + cause + "\n",
                                         "Could not write the hash file: hash" + cause + "\n",
                                         "file not found" + cause + "\n", "file not found" + cause + "\n",
                                         "file not found" + cause + "\n", "e2e4\n"}));
    // The FIFO was not replaced by a file.
    EXPECT_EQ(result.files.count("hash"), 0u);
    EXPECT_EQ(result.files.count("hash.tmp"), 0u);
  }
}

// FIFOs without a reader named for the log and the error file: the start
// is not held up, the session answers as it does without them, and the
// FIFOs stay as they were.
TEST_P(SavedFileSession, LogFilesNamedByFifosAreLeftOut) {
  REQUIRE_PROGRAM(GetParam());
  const std::string input = "force\ne2e4\nd7d5\ndisplay\nquit\n";
  const Result plain = RunToCleanExit(GetParam(), Script(input));
  Session session = Script(input);
  session.fifos = {"log.txt", "error.txt"};
  session.timeout_ms = 20000;
  const Result result = RunToCleanExit(GetParam(), session);
  EXPECT_EQ(result.output, plain.output);
  EXPECT_EQ(result.files.count("log.txt"), 0u);
  EXPECT_EQ(result.files.count("error.txt"), 0u);
}

// A short file: the default mode takes its whole entries and keeps the
// rest of the (empty) table; the extended mode refuses it and the table
// stays empty.
TEST_P(SavedFileSession, ExtendedModeLoadsOnlyAWholeTable) {
  REQUIRE_PROGRAM(GetParam());
  const std::string short_file = SavedFile().substr(0, 1000);
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "default");
    Session session = ScriptIn(extended, "loadhash\ndumphash\nquit\n");
    session.files["hash"] = short_file;
    session.timeout_ms = 120000;
    const Result result = RunToCleanExit(GetParam(), session);
    EXPECT_EQ(result.output,
              Transcript({extended ? "Error (hash file is not the size of the table): loadhash\n" : "", ""}));
    std::string expected(kHashFileBytes, '\0');
    if (!extended) expected.replace(0, 992, short_file, 0, 992);  // 62 whole entries
    EXPECT_TRUE(FileOr(result, "hash", "") == expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SavedFileSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
