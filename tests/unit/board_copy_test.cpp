// Copying a position, however the processor check chose to copy: every byte
// of the record arrives, none beyond it is touched.
#include <gtest/gtest.h>

#include <cstring>

#include "board/position_copy.h"

namespace {

struct Padded {
  unsigned char before[16];
  Position position;
  unsigned char after[16];
};

void ExpectWholeCopy() {
  static Padded from, to;
  unsigned char* source = reinterpret_cast<unsigned char*>(&from.position);
  for (size_t i = 0; i < sizeof(Position); ++i) source[i] = static_cast<unsigned char>(i * 7 + 3);
  std::memset(&to, 0xA5, sizeof to);
  CopyPosition(to.position, from.position);
  EXPECT_EQ(std::memcmp(&to.position, &from.position, sizeof(Position)), 0);
  for (unsigned char byte : to.before) EXPECT_EQ(byte, 0xA5);
  for (unsigned char byte : to.after) EXPECT_EQ(byte, 0xA5);
}

TEST(CopyPosition, CopiesEveryByteAndNothingElse) {
  SelectPositionCopy();
  ExpectWholeCopy();
#if defined(__SSE2__) || defined(__i386__)
  // Every way of copying the processor offers, whichever the check chose.
  const int chosen_avx = avx_position_copy;
  avx_position_copy = 0;
  ExpectWholeCopy();
  if (__builtin_cpu_supports("avx")) {
    avx_position_copy = 1;
    ExpectWholeCopy();
  }
  avx_position_copy = chosen_avx;
#endif
#if !defined(__SSE2__) && defined(__i386__)
  // Both ways of a 32-bit build without AVX.
  const int chosen = sse2_position_copy, chosen_avx32 = avx_position_copy;
  avx_position_copy = 0;
  sse2_position_copy = 0;
  ExpectWholeCopy();
  if (__builtin_cpu_supports("sse2")) {
    sse2_position_copy = 1;
    ExpectWholeCopy();
  }
  sse2_position_copy = chosen;
  avx_position_copy = chosen_avx32;
#endif
}

}  // namespace
