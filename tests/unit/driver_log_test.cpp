// The log and error files: one move per line in the log, time-stamped
// reports appended to the error file, the xboard form of a report, the
// bounded message and files that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "game/engine_state.h"
#include "game/log_files.h"
#include "protocol/uci_commands.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

TEST(LogFiles, LogHoldsTheLinesSinceItsLastStart) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  OpenLogFiles();
  LogPrintf("%s\n", "e2e4");
  LogPrintf("%s\n", "e7e5");
  EXPECT_EQ(ScratchDirectory::Read("log.txt"), "e2e4\ne7e5\n");  // flushed at once
  RestartLogFile();
  EXPECT_EQ(ScratchDirectory::Read("log.txt"), "");
  LogPrintf("%s\n", "d2d4");
  CloseLogFile();
  CloseErrorFile();
  EXPECT_EQ(ScratchDirectory::Read("log.txt"), "d2d4\n");
}

TEST(LogFiles, ReportsAreShownAndAppendedWithATimeStamp) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  ScratchDirectory::Write("error.txt", "12:00:00 : an earlier run\n");
  OpenLogFiles();

  xboard_mode = 1;
  ::testing::internal::CaptureStdout();
  ReportError("Bad hash move at ply %d", 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "tellusererror Bad hash move at ply 3\n");
  xboard_mode = 0;
  ::testing::internal::CaptureStdout();
  ReportError("Pondermove is not valid in this position");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Pondermove is not valid in this position\n");
  // A UCI front end gets it as an info string, and the file as always.
  uci_mode = 1;
  ::testing::internal::CaptureStdout();
  ReportError("Bad hash move at ply %d", 4);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "info string Bad hash move at ply 4\n");
  uci_mode = 0;

  const std::string errors = ScratchDirectory::Read("error.txt");
  EXPECT_TRUE(std::regex_match(
      errors, std::regex("12:00:00 : an earlier run\n"
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] : Bad hash move at ply 3\n"
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] : Pondermove is not valid in this position\n"
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] : Bad hash move at ply 4\n")))
      << errors;
  CloseLogFile();
  CloseErrorFile();
}

TEST(LogFiles, LongMessagesAreCutToTheBuffer) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  OpenLogFiles();
  const std::string text(5000, 'x');
  ::testing::internal::CaptureStdout();
  ReportError("%s", text.c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(999, 'x') + "\n");
  CloseLogFile();
  CloseErrorFile();
  EXPECT_EQ(ScratchDirectory::Read("error.txt").size(), 8 + 3 + 999 + 1u);
}

TEST(LogFiles, FilesThatCannotBeOpenedAreLeftOut) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  // Directories of those names cannot be opened as files, even by root.
  ASSERT_EQ(mkdir("log.txt", 0700), 0);
  ASSERT_EQ(mkdir("error.txt", 0700), 0);
  OpenLogFiles();
  LogPrintf("%s\n", "e2e4");
  ::testing::internal::CaptureStdout();
  ReportError("Bad hash move at ply %d", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Bad hash move at ply 1\n");
  RestartLogFile();
  LogPrintf("%s\n", "e2e4");
  CloseLogFile();
  CloseErrorFile();
}

}  // namespace
