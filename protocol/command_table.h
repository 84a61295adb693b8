// The shape of the command tables: how a row's word is matched against a
// line, the line as the handlers get it, and what a command does while a
// search runs. Each protocol has a table of its own (default_commands.cpp,
// xboard_commands.cpp); the first row that matches a line handles it.
#pragma once

#include "protocol/arguments.h"

// How a row's word meets a line.
enum class Match {
  EXACT,   // the whole line is the word
  PREFIX,  // the line begins with the row's first `length` letters of the word
  WORD,    // the line's first blank-separated token is the word
};

// A command line with its tokens; tokens[0] is the command word.
struct CommandLine {
  const char* text;
  const char* const* tokens;
  int count;
};

// Whether `line` (tokens as split from it) is matched by a row.
bool Matches(const char* line, const CommandLine& command, const char* word, Match match, int length);

// The search a modern-mode line arrives in, or none.
enum class SearchState { IDLE, THINKING, PONDERING, ANALYSING };

// What a modern-mode command does in one of those states.
enum class Effect {
  TAKE,  // handled at once; a running search goes on after it
  STOP,  // a running search ends, then the line is handled
  WAIT,  // left waiting until a running search has ended by itself
  SKIP,  // taken without any effect in this state
};

// A line of the modern mode: long enough for a UCI "position" of a whole
// game (a longer one is split), and its tokens.
constexpr int MODERN_LINE_SIZE = 16384;
constexpr int MODERN_TOKENS = MODERN_LINE_SIZE / 2;

// Splits a line into a CommandLine over its own storage.
struct SplitLine {
  char storage[MODERN_LINE_SIZE];
  const char* tokens[MODERN_TOKENS];
  CommandLine command;
  SplitLine() = default;
  explicit SplitLine(const char* line) { Split(line); }
  void Split(const char* line);
};
