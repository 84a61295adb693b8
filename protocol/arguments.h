// Splitting a command line into its blank- or tab-separated tokens, and
// reading a number the way atoi does, saturated at the range of an int.
#pragma once

constexpr int MAX_TOKENS = 500;  // a 999-byte line holds fewer tokens

// Copies line into storage (of size bytes) and splits the copy at blanks
// and tabs; the first token is the command word. Returns the token count.
int SplitTokens(const char* line, char* storage, int size, const char** tokens, int max_tokens);

// Leading white space, an optional sign, then the leading digits; a text
// without digits gives 0; a value beyond the int range gives INT_MAX or
// INT_MIN.
int ReadNumber(const char* text);

// a * b limited to the int range.
int SaturatedProduct(int a, int b);
