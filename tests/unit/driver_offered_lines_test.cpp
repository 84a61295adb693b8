// Lines handed over by a host (the browser build's worker) through
// OfferLine: queued whole or not at all, a line longer than an entry holds
// queued as the reader queues it (one entry the session refuses whole, never
// pieces), refused while the queue is full and after the end of input, so
// that the host can keep a refused line and offer it again without losing or
// doubling any part of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/command_table.h"
#include "protocol/input_queue.h"

namespace {

constexpr int kQueueLines = 1024;  // the queue's room, in entries

class OfferedLines : public ::testing::Test {
 protected:
  // The queue is the size the engine's is: too large for the stack.
  std::unique_ptr<InputQueue> queue{new InputQueue};
  std::string Next() {
    static char line[MODERN_LINE_SIZE];
    return NextLine(*queue, line) ? std::string(line) : std::string("<end>");
  }
};

TEST_F(OfferedLines, ALineIsQueuedWholeOrAsOneOverlongEntry) {
  const size_t longest = MODERN_LINE_SIZE - 1;
  const struct {
    std::string offered;
    std::string queued;
  } cases[] = {
      {"", ""},
      {"go depth 3  ", "go depth 3"},
      {std::string(longest, 'a'), std::string(longest, 'a')},
      {std::string(longest + 1, 'b'), OVERLONG_LINE},
      {std::string(2 * longest + 2, 'c'), OVERLONG_LINE},
  };
  for (const auto& c : cases) ASSERT_TRUE(OfferLine(*queue, c.offered.c_str())) << c.offered.size();
  ASSERT_TRUE(OfferLine(*queue, "isready"));
  for (const auto& c : cases) EXPECT_EQ(Next(), c.queued) << c.offered.size();
  EXPECT_EQ(Next(), "isready");
  EXPECT_FALSE(LineWaiting(*queue));
}

TEST_F(OfferedLines, RefusedWhileTheQueueIsFullThenTaken) {
  for (int i = 0; i < kQueueLines - 1; ++i) ASSERT_TRUE(OfferLine(*queue, "isready")) << i;
  const std::string overlong(MODERN_LINE_SIZE + 10, 'x');
  EXPECT_TRUE(OfferLine(*queue, overlong.c_str()));
  EXPECT_FALSE(OfferLine(*queue, "stop"));
  EXPECT_FALSE(OfferLine(*queue, overlong.c_str()));
  for (int i = 0; i < kQueueLines - 1; ++i) ASSERT_EQ(Next(), "isready") << i;
  EXPECT_EQ(Next(), OVERLONG_LINE);
  EXPECT_TRUE(OfferLine(*queue, "stop"));
  EXPECT_EQ(Next(), "stop");
  EXPECT_FALSE(LineWaiting(*queue));
}

TEST_F(OfferedLines, NothingAfterTheEndOfInput) {
  ASSERT_TRUE(OfferLine(*queue, "uci"));
  QueueLine(*queue, nullptr);
  EXPECT_FALSE(OfferLine(*queue, "isready"));
  EXPECT_EQ(Next(), "uci");
  EXPECT_EQ(Next(), "<end>");
}

}  // namespace
