// Command arguments: the tokenizer and the atoi-like number reading that
// saturates at the int range.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "protocol/arguments.h"

namespace {

struct NumberCase {
  const char* text;
  int value;
};

class ReadNumberCases : public ::testing::TestWithParam<NumberCase> {};

// Reading stops at the first character that is not a digit, so "2:30" gives 2, and text without
// leading digits gives 0 rather than an error.
TEST_P(ReadNumberCases, ReadsLikeAtoiWithinTheIntRange) {
  EXPECT_EQ(ReadNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// The last literal is split because a hex escape takes in all hex digits that follow, so "\xff12"
// would be one oversized character.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberCases,
    ::testing::Values(NumberCase{"12", 12}, NumberCase{"2:30", 2}, NumberCase{"abc", 0}, NumberCase{"", 0},
                      NumberCase{"-5", -5}, NumberCase{"+3", 3}, NumberCase{"  7x", 7}, NumberCase{"-", 0},
                      NumberCase{"0012", 12}, NumberCase{"2147483647", INT_MAX},
                      NumberCase{"2147483648", INT_MAX}, NumberCase{"-2147483648", INT_MIN},
                      NumberCase{"-2147483649", INT_MIN}, NumberCase{"99999999999", INT_MAX},
                      NumberCase{"-99999999999999999999999999", INT_MIN},
                      NumberCase{"\xff"
                                 "12",
                                 0}));

TEST(Arguments, SaturatedProduct) {
  EXPECT_EQ(SaturatedProduct(5, 6000), 30000);
  // The true product, 599999994000, is far beyond a 32-bit int and must be clamped, not wrapped.
  EXPECT_EQ(SaturatedProduct(99999999, 6000), INT_MAX);
  EXPECT_EQ(SaturatedProduct(-99999999, 6000), INT_MIN);
}

TEST(Arguments, SplitsAtBlanksAndTabs) {
  char storage[100];
  const char* tokens[10];
  // Leading, trailing and repeated separators must not produce empty tokens.
  const int count = SplitTokens("  level 40\t\t5 0  ", storage, sizeof storage, tokens, 10);
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(tokens[0], "level");
  EXPECT_STREQ(tokens[1], "40");
  EXPECT_STREQ(tokens[2], "5");
  EXPECT_STREQ(tokens[3], "0");
}

TEST(Arguments, SplitKeepsWithinItsLimits) {
  char storage[8];
  const char* tokens[2];
  // The copy is cut at the storage size and only two tokens are taken.
  const int count = SplitTokens("a b c d e f g h", storage, sizeof storage, tokens, 2);
  // Even cut to seven characters and a terminator, "a b c d" holds four tokens, so the result 2
  // comes from the token limit.
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(tokens[0], "a");
  EXPECT_STREQ(tokens[1], "b");
  // Empty and blank input both give a count of 0, so callers must check the count before using a
  // token.
  EXPECT_EQ(SplitTokens("", storage, sizeof storage, tokens, 2), 0);
  EXPECT_EQ(SplitTokens(" \t ", storage, sizeof storage, tokens, 2), 0);
}

}  // namespace
