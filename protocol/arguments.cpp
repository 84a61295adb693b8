// Command arguments: tokens of a line and saturating number conversion.
#include "protocol/arguments.h"

#include <climits>
#include <cstdint>

// Token pointers lead into storage, which must outlive them; a line longer than size - 1 bytes is
// cut, and the number helpers work in 64 bits so that clamping comes before any int overflow.
int SplitTokens(const char* line, char* storage, int size, const char** tokens, int max_tokens) {
  if (size <= 0) return 0;
  int length = 0;
  while (length < size - 1 && line[length] != '\0') {
    storage[length] = line[length];
    ++length;
  }
  storage[length] = '\0';

  int count = 0;
  char* at = storage;
  while (*at != '\0' && count < max_tokens) {
    while (*at == ' ' || *at == '\t') ++at;
    if (*at == '\0') break;
    tokens[count++] = at;
    while (*at != '\0' && *at != ' ' && *at != '\t') ++at;
    // Ends the token in place; at the copy's own end the pointer stays on the null, which stops
    // the outer loop.
    if (*at != '\0') *at++ = '\0';
  }
  return count;
}

int ReadNumber(const char* text) {
  const char* at = text;
  while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\v' || *at == '\f' || *at == '\r') ++at;
  bool negative = false;
  if (*at == '+' || *at == '-') negative = *at++ == '-';
  int64_t value = 0;
  // One above INT_MAX, so that "-2147483648" still reaches INT_MIN exactly.
  const int64_t limit = int64_t(INT_MAX) + 1;
  while (*at >= '0' && *at <= '9') {
    value = value * 10 + (*at++ - '0');
    if (value > limit) value = limit;  // saturate; further digits change nothing
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

int SaturatedProduct(int a, int b) {
  // Widened before multiplying: 65536 * 65536 gives 4294967296 here, then INT_MAX.
  const int64_t product = int64_t(a) * b;
  if (product > INT_MAX) return INT_MAX;
  if (product < INT_MIN) return INT_MIN;
  return int(product);
}
