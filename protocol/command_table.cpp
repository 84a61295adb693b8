// Matching a command table's rows against a line.
#include "protocol/command_table.h"

#include <cstring>

bool Matches(const char* line, const CommandLine& command, const char* word, Match match, int length) {
  switch (match) {
    case Match::EXACT:
      return std::strcmp(line, word) == 0;
    case Match::PREFIX:
      return std::strncmp(line, word, size_t(length)) == 0;
    case Match::WORD:
      // The count is tested first because a line without tokens leaves no tokens[0] to compare.
      return command.count >= 1 && std::strcmp(command.tokens[0], word) == 0;
  }
  return false;
}

// The command only points at the caller's line and this object's tokens, so both must outlive it;
// a copied SplitLine still refers to the original's.
void SplitLine::Split(const char* line) {
  command.text = line;
  command.tokens = tokens;
  command.count = SplitTokens(line, storage, int(sizeof storage), tokens, MODERN_TOKENS);
}
