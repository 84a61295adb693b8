// Texts shared by the end-to-end sessions: the banner and prompt, expected
// transcripts, and the log file as Unix text.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

inline const std::string kBanner = "\nTarn 0.90 JA by Ostvar, Netherlands.";
inline const std::string kPrompt = "\n> ";

// The output of a session whose lines each wrote `replies[i]`: the banner,
// then each reply followed by the next prompt.
inline std::string Transcript(const std::vector<std::string>& replies) {
  std::string out = kBanner + kPrompt;
  for (const std::string& reply : replies) out += reply + kPrompt;
  return out;
}

// The lines of a text, without their "\n"; a last line without one counts.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// The lines of a text in which pattern is found, in order.
inline std::vector<std::string> Matching(const std::string& output, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (const std::string& line : SplitLines(output)) {
    if (std::regex_search(line, re)) found.push_back(line);
  }
  return found;
}

// "log.txt" with Unix line ends (the Windows program writes "\r\n").
inline std::string LogText(const Result& result) {
  const auto found = result.files.find("log.txt");
  return found == result.files.end() ? "(no log.txt)" : WithUnixNewlines(found->second);
}

// The moves of the session's "move %s" answers, in order.
inline std::vector<std::string> Answers(const std::string& output) {
  std::vector<std::string> moves;
  static const std::regex move_line("(^|\n)move ([a-h][1-8][a-h][1-8][qrbn]?|O-O|O-O-O)(?=\n)");
  for (std::sregex_iterator it(output.begin(), output.end(), move_line), end; it != end; ++it) {
    moves.push_back((*it)[2].str());
  }
  return moves;
}

// Runs a session that must end by itself with exit status 0.
inline Result RunToCleanExit(Program program, const Session& session) {
  Result result = RunSession(program, session);
  EXPECT_FALSE(result.timed_out) << result.output << result.error_output;
  EXPECT_EQ(result.exit_status, 0) << result.output << result.error_output;
  return result;
}
