// Lines handed over by a host (the browser build's worker) through
// OfferLine: queued whole or not at all, split as the reader splits a long
// line, refused while the queue has no room for all of a line's pieces and
// after the end of input, so that the host can keep a refused line and offer
// it again without losing or doubling any part of it.
#include <gtest/gtest.h>

#include <string>

#include "protocol/command_table.h"
#include "protocol/input_queue.h"

namespace {

constexpr int kQueueLines = 1024;  // the queue's room, in entries

class OfferedLines : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputQueue(); }
  void TearDown() override { ResetInputQueue(); }
  std::string Next() {
    static char line[MODERN_LINE_SIZE];
    return NextLine(line) ? std::string(line) : std::string("<end>");
  }
};

TEST_F(OfferedLines, ALongLineIsSplitAsTheReaderSplitsIt) {
  const size_t piece = MODERN_LINE_SIZE - 1;
  const std::string line = std::string(piece, 'a') + std::string(piece, 'b') + "go";
  ASSERT_TRUE(OfferLine(line.c_str()));
  ASSERT_TRUE(OfferLine(""));
  EXPECT_EQ(Next(), std::string(piece, 'a'));
  EXPECT_EQ(Next(), std::string(piece, 'b'));
  EXPECT_EQ(Next(), "go");
  EXPECT_EQ(Next(), "");
  EXPECT_FALSE(LineWaiting());
}

TEST_F(OfferedLines, RefusedWholeWhileTheQueueLacksRoomThenTaken) {
  for (int i = 0; i < kQueueLines - 1; ++i) ASSERT_TRUE(OfferLine("isready")) << i;
  // Two pieces, one entry free: nothing of it is queued.
  const std::string two(MODERN_LINE_SIZE + 10, 'x');
  EXPECT_FALSE(OfferLine(two.c_str()));
  EXPECT_TRUE(OfferLine("stop"));
  EXPECT_FALSE(OfferLine("quit"));
  for (int i = 0; i < kQueueLines - 1; ++i) ASSERT_EQ(Next(), "isready") << i;
  EXPECT_EQ(Next(), "stop");
  EXPECT_TRUE(OfferLine(two.c_str()));
  EXPECT_EQ(Next(), std::string(MODERN_LINE_SIZE - 1, 'x'));
  EXPECT_EQ(Next(), std::string(11, 'x'));
}

TEST_F(OfferedLines, NothingAfterTheEndOfInput) {
  ASSERT_TRUE(OfferLine("uci"));
  QueueLine(nullptr);
  EXPECT_FALSE(OfferLine("isready"));
  EXPECT_EQ(Next(), "uci");
  EXPECT_EQ(Next(), "<end>");
}

}  // namespace
