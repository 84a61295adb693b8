// The log and error files: one move per line in the log, time-stamped
// reports appended to the error file, the xboard form of a report, the
// bounded message and files that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "game/engine_voice.h"
#include "game/log_files.h"
#include "protocol/uci_commands.h"
#include "tests/unit/driver_scratch_dir.h"

namespace {

TEST(LogFiles, LogHoldsTheLinesSinceItsLastStart) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  EngineOutput output;
  LogFiles& files = output.files;
  OpenLogFiles(files);
  LogPrintf(files, "%s\n", "e2e4");
  LogPrintf(files, "%s\n", "e7e5");
  EXPECT_EQ(ScratchDirectory::Read("log.txt"), "e2e4\ne7e5\n");  // flushed at once
  RestartLogFile(files);
  EXPECT_EQ(ScratchDirectory::Read("log.txt"), "");
  LogPrintf(files, "%s\n", "d2d4");
  CloseLogFile(files);
  CloseErrorFile(files);
  EXPECT_EQ(ScratchDirectory::Read("log.txt"), "d2d4\n");
}

TEST(LogFiles, ReportsAreShownAndAppendedWithATimeStamp) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  EngineOutput output;
  LogFiles& files = output.files;
  ScratchDirectory::Write("error.txt", "12:00:00 : an earlier run\n");
  OpenLogFiles(files);

  output.front_end = 1;
  ::testing::internal::CaptureStdout();
  ReportError(output, "Bad hash move at ply %d", 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "tellusererror Bad hash move at ply 3\n");
  output.front_end = 0;
  ::testing::internal::CaptureStdout();
  ReportError(output, "Pondermove is not valid in this position");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Pondermove is not valid in this position\n");
  // A UCI front end gets it as an info string, and the file as always.
  output.voice = {&UCI_VOICE, nullptr};
  ::testing::internal::CaptureStdout();
  ReportError(output, "Bad hash move at ply %d", 4);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "info string Bad hash move at ply 4\n");
  output.voice = VoiceInUse();

  const std::string errors = ScratchDirectory::Read("error.txt");
  EXPECT_TRUE(std::regex_match(
      errors, std::regex("12:00:00 : an earlier run\n"
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] : Bad hash move at ply 3\n"
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] : Pondermove is not valid in this position\n"
                         "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] : Bad hash move at ply 4\n")))
      << errors;
  CloseLogFile(files);
  CloseErrorFile(files);
}

TEST(LogFiles, LongMessagesAreCutToTheBuffer) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  EngineOutput output;
  LogFiles& files = output.files;
  OpenLogFiles(files);
  const std::string text(5000, 'x');
  ::testing::internal::CaptureStdout();
  ReportError(output, "%s", text.c_str());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(999, 'x') + "\n");
  CloseLogFile(files);
  CloseErrorFile(files);
  EXPECT_EQ(ScratchDirectory::Read("error.txt").size(), 8 + 3 + 999 + 1u);
}

TEST(LogFiles, FilesThatCannotBeOpenedAreLeftOut) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  EngineOutput output;
  LogFiles& files = output.files;
  // Directories of those names cannot be opened as files, even by root.
  ASSERT_EQ(mkdir("log.txt", 0700), 0);
  ASSERT_EQ(mkdir("error.txt", 0700), 0);
  OpenLogFiles(files);
  LogPrintf(files, "%s\n", "e2e4");
  ::testing::internal::CaptureStdout();
  ReportError(output, "Bad hash move at ply %d", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Bad hash move at ply 1\n");
  RestartLogFile(files);
  LogPrintf(files, "%s\n", "e2e4");
  CloseLogFile(files);
  CloseErrorFile(files);
}

// FIFOs of the files' names, with no reader: opened as files they would
// hold the start for ever; they are left out at once and stay FIFOs.
TEST(LogFiles, FifosOfTheirNamesAreLeftOut) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  EngineOutput output;
  LogFiles& files = output.files;
  ASSERT_EQ(mkfifo("log.txt", 0600), 0);
  ASSERT_EQ(mkfifo("error.txt", 0600), 0);
  OpenLogFiles(files);
  LogPrintf(files, "%s\n", "e2e4");
  ::testing::internal::CaptureStdout();
  ReportError(output, "Bad hash move at ply %d", 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Bad hash move at ply 1\n");
  CloseLogFile(files);
  CloseErrorFile(files);
  struct stat info;
  ASSERT_EQ(stat("log.txt", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A log of the process's own: of 25 earlier logs the 19 newest stay beside it; files that only look alike
// and the shared log.txt are left alone.
TEST(LogFiles, EachProcessKeepsALogOfItsOwnAndTheNewestStay) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.ok());
  EngineOutput output;
  LogFiles& files = output.files;
  std::vector<std::string> earlier;
  for (int day = 1; day <= 25; ++day) {
    char name[64];
    std::snprintf(name, sizeof name, "log-202612%02d-120000-%07d.txt", day, 100 + day);
    earlier.push_back(name);
    ScratchDirectory::Write(name, "e2e4\n");
  }
  const std::vector<std::string> others = {"log.txt", "log-mine.txt", "log-20261201-120000-.txt",
                                           "catalog-1.txt"};
  for (const std::string& name : others) ScratchDirectory::Write(name, "mine\n");
  KeepLogPerProcess(files);
  const std::string own = LogFileName(files);
  EXPECT_TRUE(std::regex_match(own, std::regex("log-\\d{8}-\\d{6}-\\d{7,}\\.txt"))) << own;
  OpenLogFiles(files);
  LogPrintf(files, "%s\n", "d2d4");
  CloseLogFile(files);
  CloseErrorFile(files);
  EXPECT_EQ(ScratchDirectory::Read(own), "d2d4\n");
  struct stat info;
  for (size_t i = 0; i < earlier.size(); ++i) {
    EXPECT_EQ(stat(earlier[i].c_str(), &info) == 0, i >= 6) << earlier[i];
  }
  for (const std::string& name : others) EXPECT_EQ(ScratchDirectory::Read(name), "mine\n") << name;
}

}  // namespace
