// Sessions over the command table: the banner and prompt, the feature line,
// the clock settings, unknown lines, "variant", odd bytes and long lines,
// and the two ways the engine ends.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

const std::string kFeatures =
    "feature colors=1 myname=\"TARN 0.90 JA by Ostvar, Nl.\" time=1 pause=0 "
    "variants=\"normal\" sigint=0 sigterm=0 name=1 reuse=0 done=1";

// Black's only mating answer after 1.f3 e5 2.g4 ends the search at its
// first iteration, so the clock lines show what the settings made of the
// clock without a long search.
const std::string kMateInOne = "force\nf2f3\ne7e5\ng2g4\ngo\n";

class ProtocolSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(const std::string& input) { return RunToCleanExit(GetParam(), Script(input)); }
};

TEST_P(ProtocolSession, StartsWithTheBannerAndPrompt) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run("").output, Transcript({}));
  EXPECT_EQ(Run("quit\n").output, Transcript({}));
}

TEST_P(ProtocolSession, FeatureLineFollowsThePrompt) {
  REQUIRE_PROGRAM(GetParam());
  EXPECT_EQ(Run("protover 2\nquit\n").output, Transcript({kFeatures}));
  EXPECT_EQ(Run("xboard\nprotover 2\nquit\n").output, Transcript({"", kFeatures}));
}

TEST_P(ProtocolSession, UnknownLinesAreAnsweredAndIgnored) {
  REQUIRE_PROGRAM(GetParam());
  const Result result =
      Run("hint\nundo\n?\nname Someone\nsetboard 8/8/8/8/8/8/8/8 w - - 0 1\naccepted myname\n"
          "rejected sigint\nrejected\naccepted done\ncomputer\n  quit\nquit\n");
  EXPECT_EQ(
      result.output,
      Transcript({"Error (unknown command): hint\n", "Error (unknown command): undo\n",
                  "Error (unknown command): ?\n", "Error (unknown command): name Someone\n",
                  "Error (unknown command): setboard 8/8/8/8/8/8/8/8 w - - 0 1\n",
                  "Error (unknown command): accepted myname\n", "Error (unknown command): rejected sigint\n",
                  "", "", "", "Error (unknown command):   quit\n"}));
}

TEST_P(ProtocolSession, TrailingWhiteSpaceIsIgnored) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run("protover 2 \t\r\nquit  \n");
  EXPECT_EQ(result.output, Transcript({kFeatures}));
}

TEST_P(ProtocolSession, VariantReadsTheNextWord) {
  REQUIRE_PROGRAM(GetParam());
  // The word's line ends the variant command; what follows it on that line
  // (here nothing) is read as the next command line.
  EXPECT_EQ(Run("variant\nnormal\nquit\n").output, Transcript({"", "Error (unknown command): \n"}));
  EXPECT_EQ(Run("variant\nsuicide\nquit\n").output,
            Transcript({"Error: unsupported variant.", "Error (unknown command): \n"}));
  EXPECT_EQ(Run("variant normal\nquit\n").output, Transcript({"Error (unknown command): variant normal\n"}));
}

TEST_P(ProtocolSession, VariantWordIsReadWithABound) {
  REQUIRE_PROGRAM(GetParam());
  const Result result = Run("variant\n" + std::string(3000, 'x') + "\nquit\n");
  // Ninety-nine characters make the word; the rest comes as command lines.
  const std::string rest(3000 - 99, 'x');
  EXPECT_EQ(result.output, Transcript({"Error: unsupported variant.",
                                       "Error (unknown command): " + rest.substr(0, 998) + "\n",
                                       "Error (unknown command): " + rest.substr(998, 998) + "\n",
                                       "Error (unknown command): " + rest.substr(1996) + "\n"}));
}

TEST_P(ProtocolSession, LongLinesAreSplitAndOddBytesAreHarmless) {
  REQUIRE_PROGRAM(GetParam());
  const std::string line(1500, 'z');
  const std::string input = line + "\n" + std::string("e2\0e4\n", 6) + "\xff\xfe\x80\x01\nquit\n";
  EXPECT_EQ(Run(input).output,
            Transcript({"Error (unknown command): " + line.substr(0, 998) + "\n",
                        "Error (unknown command): " + line.substr(998) + "\n",
                        "Error (unknown command): e2\n", "Error (unknown command): \xff\xfe\x80\x01\n"}));
}

TEST_P(ProtocolSession, EndOfInputEndsLikeQuit) {
  REQUIRE_PROGRAM(GetParam());
  // A last line without its newline is still handled.
  Result result = Run("force\ne2e4\nprotover 2");
  EXPECT_EQ(result.output, Transcript({"", "", kFeatures}));
  EXPECT_EQ(LogText(result), "e2e4\n");
  result = Run("force\ne2e4\nquit\ne7e5\n");
  EXPECT_EQ(result.output, Transcript({"", ""}));
  EXPECT_EQ(LogText(result), "e2e4\n");
}

struct ClockCase {
  const char* settings;
  const char* start;  // the "Start clock at" value
  const char* left;   // pattern of the remaining time after the move
};

TEST_P(ProtocolSession, LevelAndTimeSetTheEnginesClock) {
  REQUIRE_PROGRAM(GetParam());
  const ClockCase cases[] = {
      {"", "120.00", "119\\.[0-9][0-9]|120\\.00"},
      {"level 40 5 0\n", "300.00", "299\\.[0-9][0-9]|300\\.00"},
      {"level 0 2:30 12\n", "120.00", "131\\.[0-9][0-9]|132\\.00"},
      {"level 40 5\n", "120.00", "119\\.[0-9][0-9]|120\\.00"},
      {"time 4567\n", "45.67", "45\\.[0-9][0-9]"},
      {"time abc\n", "0.00", "-?0\\.[0-9][0-9]"},
      {"level 40 99999999 0\n", "21474836.47", "214748[0-9][0-9]\\.[0-9][0-9]"},
      {"time 99999999999\n", "21474836.47", "214748[0-9][0-9]\\.[0-9][0-9]"},
  };
  for (const ClockCase& c : cases) {
    const Result result = Run(std::string(c.settings) + kMateInOne + "quit\n");
    EXPECT_NE(result.output.find(std::string("Start clock at ") + c.start + "\n"), std::string::npos)
        << c.settings << result.output;
    EXPECT_TRUE(
        std::regex_search(result.output, std::regex(std::string("\nmove d8h4\nStop clock, time remaining (") +
                                                    c.left + ")\n0-1 \\(Black mates\\)\n")))
        << c.settings << result.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProtocolSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
