// Sessions of hostile input: very long lines, NUL and high bytes, clock
// commands with absurd arguments, "variant" at the end of input, move files
// that are folders, unterminated or huge, "go" without a legal move, "new"
// during a search, the end of input while thinking or pondering, and a side
// change that would let a king be taken. After each the game goes on: a
// legal move is accepted and the board drawn is the game of the log.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/session_text.h"

namespace {

const std::string kFiles = "   a  b  c  d  e  f  g  h\n";

// The board drawing of a position, as "display" makes it.
std::string Drawing(const Position& p) {
  const std::string border = " +--+--+--+--+--+--+--+--+\n";
  static const char letters[] = " pBNRQK";
  std::string out = kFiles;
  for (int rank = 7; rank >= 0; --rank) {
    out += border + char('1' + rank);
    for (int file = 0; file < 8; ++file) {
      const int piece = p.board[rank * 8 + file];
      out += '|';
      out += piece < 0 ? '*' : ' ';
      out += letters[piece < 0 ? -piece : piece];
    }
    out += std::string("|") + char('1' + rank) + "\n";
  }
  return out + border + kFiles;
}

// The position after the given moves from the start, each of which must be
// legal; empty when one is not.
std::string DrawingAfter(const std::vector<std::string>& moves) {
  static const bool tables = (InitTables(), true);
  (void)tables;
  Position p = InitialPosition();
  for (const std::string& text : moves) {
    const Move m = ParseMove(p, text.c_str());
    if (m == 0 || !IsLegalMove(p, m)) return "(not legal: " + text + ")";
    MakeMoveUnrecorded(p, m);
  }
  return Drawing(p);
}

// The last board drawing in the output.
std::string LastDrawing(const std::string& output) {
  const size_t end = output.rfind(kFiles);
  if (end == std::string::npos || end == 0) return "(no drawing)";
  const size_t start = output.rfind(kFiles, end - 1);
  if (start == std::string::npos) return "(no drawing)";
  return output.substr(start, end + kFiles.size() - start);
}

// The game went on: `last` was the last move logged, and the last drawing
// shows the position that the logged moves made.
void ExpectTheGameOfTheLog(const Result& result, const std::string& last) {
  const std::vector<std::string> moves = SplitLines(LogText(result));
  ASSERT_FALSE(moves.empty()) << result.output;
  EXPECT_EQ(moves.back(), last);
  EXPECT_EQ(LastDrawing(result.output), DrawingAfter(moves)) << result.output;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class HostileSession : public ::testing::TestWithParam<Program> {
 protected:
  Result Run(const Session& session) { return RunToCleanExit(GetParam(), session); }
  Result Run(const std::string& input) { return Run(Script(input)); }
};

struct LineCase {
  const char* name;
  std::string line;                  // written between "force" and e2e4
  std::vector<std::string> replies;  // what the engine answers to it
};

TEST_P(HostileSession, LongLinesAndOddBytesLeaveTheGameAlone) {
  REQUIRE_PROGRAM(GetParam());
  const std::string z(5000, 'z');
  std::vector<std::string> pieces;
  // 998 characters and the terminating zero fill the 999-byte buffer; the
  // rest comes as further lines.
  for (size_t at = 0; at < z.size(); at += 998) {
    pieces.push_back("Error (unknown command): " + z.substr(at, 998) + "\n");
  }
  const LineCase cases[] = {
      {"5000 characters", z, pieces},
      {"NUL first", std::string("\0e2e4", 5), {"Error (unknown command): \n"}},
      {"NUL inside quit", std::string("qu\0it", 5), {"Error (unknown command): qu\n"}},
      {"high bytes after a move", "e2e4\xc3\xa9", {"Error (unknown command): e2e4\xc3\xa9\n"}},
      {"no-break space after quit", "quit\xa0", {"Error (unknown command): quit\xa0\n"}},
      {"control bytes", "\x01\x1a\x1b\x7f", {"Error (unknown command): \x01\x1a\x1b\x7f\n"}},
  };
  for (const LineCase& c : cases) {
    const Result result = Run("force\n" + c.line + "\ne2e4\ndisplay\nquit\n");
    std::vector<std::string> replies = {""};
    replies.insert(replies.end(), c.replies.begin(), c.replies.end());
    replies.push_back("");
    replies.push_back(DrawingAfter({"e2e4"}));
    EXPECT_EQ(result.output, Transcript(replies)) << c.name;
    ExpectTheGameOfTheLog(result, "e2e4");
  }
}

struct ClockCase {
  const char* settings;
  const char* start;  // "Start clock at" shows this
};

// The engine answers under every clock setting, and the game goes on.
TEST_P(HostileSession, ClockArgumentsOfAnyKindStillGiveAnAnswer) {
  REQUIRE_PROGRAM(GetParam());
  const ClockCase cases[] = {
      {"time -500\n", "-5.00"},
      {"level 40 -5 0\n", "-300.00"},
      {"level 40 5 -3\n", "300.00"},
      {"level x y z\n", "0.00"},
      {"time 12abc\n", "0.12"},
      {"time\nlevel 40\nlevel 40 5\n", "120.00"},
      {"time -99999999999\n", "-21474836.48"},
  };
  for (const ClockCase& c : cases) {
    Session session;
    session.steps = {{std::string(c.settings) + "go\n", 0, ""},
                     {"force\ng8f6\ndisplay\nquit\n", 0, "\nmove "}};
    const Result result = Run(session);
    ASSERT_FALSE(result.wait_failed) << c.settings << result.output;
    EXPECT_NE(result.output.find(std::string("Start clock at ") + c.start + "\n"), std::string::npos)
        << c.settings << result.output;
    ASSERT_EQ(Answers(result.output).size(), 1u) << c.settings << result.output;
    ExpectTheGameOfTheLog(result, "g8f6");
  }
}

// Settings beyond any clock: the engine thinks until a line ends its search.
TEST_P(HostileSession, HugeClockSettingsThinkUntilALineArrives) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.steps = {{"xboard\ntime 99999999999\nlevel 0 99999999999 99999999999\ngo\n", 0, ""},
                   {"force\n", 0, "\n  2 "},
                   {"e2e4\ndisplay\nquit\n", 300, ""}};
  const Result result = Run(session);
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_TRUE(Answers(result.output).empty()) << result.output;
  ExpectTheGameOfTheLog(result, "e2e4");
}

TEST_P(HostileSession, VariantAtTheEndOfInput) {
  REQUIRE_PROGRAM(GetParam());
  for (const char* end : {"variant", "variant\n", "variant\n  \t"}) {
    const Result result = Run(std::string("force\ne2e4\n") + end);
    EXPECT_EQ(result.output, Transcript({"", "", "Error: unsupported variant."})) << end;
    EXPECT_EQ(LogText(result), "e2e4\n") << end;
  }
  // The word is taken from the next line even when it is a move; the rest
  // of that line is then an empty command line.
  const Result result = Run("force\nvariant\ne2e4\ne2e4\ndisplay\nquit\n");
  EXPECT_EQ(result.output, Transcript({"", "Error: unsupported variant.", "Error (unknown command): \n", "",
                                       DrawingAfter({"e2e4"})}));
  ExpectTheGameOfTheLog(result, "e2e4");
}

struct FileCase {
  const char* name;
  std::string content;  // of the file "game"
  const char* command;
  std::string reply;
  const char* typed;                // a legal move typed afterwards
  std::vector<std::string> played;  // the game then
};

TEST_P(HostileSession, OddMoveFiles) {
  REQUIRE_PROGRAM(GetParam());
  const FileCase cases[] = {
      // A folder opens on Linux but cannot be read: it is no move file.
      {"read a folder", "", "read .", "file not found\n", "e2e4", {"e2e4"}},
      {"testgame on a folder", "", "testgame .", "file not found\n", "e2e4", {"e2e4"}},
      {"no final newline", "e2e4\ne7e5", "read game", "", "g1f3", {"e2e4", "e7e5", "g1f3"}},
      {"empty file", "", "read game", "", "e2e4", {"e2e4"}},
      // Lines hold 99 characters; the rest of a longer one is not a move.
      {"line of 150 characters",
       "e2e4\n" + std::string(150, 'x') + "\ne7e5\n",
       "read game",
       "Illegal move: " + std::string(99, 'x') + "\n",
       "e7e5",
       {"e2e4", "e7e5"}},
      {"NUL in a line",
       std::string("e2e4\ne7\0e5\n", 11),
       "read game",
       "Illegal move: e7\n",
       "e7e5",
       {"e2e4", "e7e5"}},
  };
  for (const FileCase& c : cases) {
    Session session = Script(std::string("force\n") + c.command + "\n" + c.typed + "\ndisplay\nquit\n");
    session.files["game"] = c.content;
    const Result result = Run(session);
    EXPECT_EQ(result.output, Transcript({"", c.reply, "", DrawingAfter(c.played)})) << c.name;
    std::string log;
    for (const std::string& move : c.played) log += move + "\n";
    EXPECT_EQ(LogText(result), log) << c.name;
  }
}

// The engine appends every move it reads to "log.txt": reading that file
// stops where it ended when the command began, even when its moves bring
// the game back to where they started.
TEST_P(HostileSession, ReadingItsOwnLogEnds) {
  REQUIRE_PROGRAM(GetParam());
  const std::vector<std::string> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string input = "force\n";
  for (const std::string& move : shuffle) input += move + "\n";
  Result result = Run(input + "read log.txt\ne2e4\ndisplay\nquit\n");
  EXPECT_EQ(result.output,
            Transcript({"", "", "", "", "", "1/2-1/2 (Draw by repetition)\n", "", DrawingAfter({"e2e4"})}));
  ExpectTheGameOfTheLog(result, "e2e4");
  EXPECT_EQ(SplitLines(LogText(result)).size(), 9u);

  // "testgame" starts the game afresh, so the log's first move is legal
  // again; it stops at the first move the search plays otherwise, or at the
  // end the log had.
  Session session;
  session.steps = {{"time 50\n" + input + "testgame log.txt\n", 0, ""},
                   {"quit\n", 0, "Average branch factor: "}};
  result = Run(session);
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_LE(SplitLines(LogText(result)).size(), 8u) << result.output;
}

TEST_P(HostileSession, ReadOfAHundredThousandReversibleMoves) {
  REQUIRE_PROGRAM(GetParam());
  const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string moves;
  const int plies = 100000;
  for (int i = 0; i < plies; ++i) moves += std::string(cycle[i % 4]) + "\n";
  Session session = Script("read game\ne2e4\ndisplay\nquit\n");
  session.files["game"] = moves;
  session.timeout_ms = 600000;
  const Result result = Run(session);
  EXPECT_EQ(result.output.find("Illegal"), std::string::npos);
  EXPECT_EQ(result.output.find("Error"), std::string::npos);
  EXPECT_NE(result.output.find("1/2-1/2 (Draw by repetition)\n"), std::string::npos);
  EXPECT_EQ(LogText(result), moves + "e2e4\n");
  // Every fourth move the knights are home again: the start with 1.e4.
  EXPECT_EQ(LastDrawing(result.output), DrawingAfter({"e2e4"}));
}

struct NoMoveCase {
  const char* name;
  std::vector<std::string> moves;
  const char* mode;   // sent first
  const char* error;  // how the search reports it
  size_t reports;     // once per iteration: a mate ends the search at once
};

TEST_P(HostileSession, GoWithoutALegalMoveReportsAndWaits) {
  REQUIRE_PROGRAM(GetParam());
  const std::vector<std::string> fools_mate = {"f2f3", "e7e5", "g2g4", "d8h4"};
  const std::vector<std::string> stalemate = {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4",
                                              "a6h6", "a5c7", "f7f6", "c7d7", "e8f7", "d7b7", "d8d3",
                                              "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"};
  const NoMoveCase cases[] = {
      {"mated", fools_mate, "", "Error: mate or stalemate found at root!\n", 1},
      {"stalemated", stalemate, "", "Error: mate or stalemate found at root!\n", 19},
      {"mated, xboard", fools_mate, "xboard\n", "tellusererror Error: mate or stalemate found at root!\n", 1},
  };
  for (const NoMoveCase& c : cases) {
    std::string input = std::string(c.mode) + "force\n";
    for (const std::string& move : c.moves) input += move + "\n";
    // A resume line after the failed search searches nothing again, so the
    // reports are those of one search.
    input += "go\ntime 100\ndisplay\ne2e4\nnew\nforce\ne2e4\ndisplay\nquit\n";
    const Result result = Run(input);
    EXPECT_EQ(Count(result.output, c.error), c.reports) << c.name << result.output;
    EXPECT_TRUE(Answers(result.output).empty()) << c.name << result.output;
    // The board is drawn right before e2e4 is refused: no move is legal.
    const size_t refused = result.output.find(kPrompt + "Illegal move: e2e4\n");
    ASSERT_NE(refused, std::string::npos) << c.name << result.output;
    EXPECT_EQ(LastDrawing(result.output.substr(0, refused)), DrawingAfter(c.moves))
        << c.name << result.output;
    ExpectTheGameOfTheLog(result, "e2e4");
  }
}

TEST_P(HostileSession, NewInTheMiddleOfASearch) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.steps = {{"xboard\nlevel 0 1 0\ngo\n", 0, ""},
                   {"new\n", 0, "\n  1 "},
                   {"force\ne2e4\ndisplay\nquit\n", 300, ""}};
  const Result result = Run(session);
  ASSERT_FALSE(result.wait_failed) << result.output;
  EXPECT_TRUE(Answers(result.output).empty()) << result.output;
  EXPECT_EQ(LogText(result), "e2e4\n");
  ExpectTheGameOfTheLog(result, "e2e4");
}

TEST_P(HostileSession, EndOfInputWhileThinking) {
  REQUIRE_PROGRAM(GetParam());
  // In xboard mode the end of input ends the search like any waiting line,
  // and then the engine; without it the Linux programs do not look at a
  // pipe while thinking and answer first.
  for (const bool xboard : {true, false}) {
    Session session;
    session.steps = {{std::string(xboard ? "xboard\n" : "") + "level 0 1 0\ngo\n", 0, ""}, {"", 0, "\n  1 "}};
    const Result result = Run(session);
    ASSERT_FALSE(result.wait_failed) << result.output;
    const bool answers = !xboard && GetParam() != Program::TarnWin;
    EXPECT_EQ(Answers(result.output).size(), answers ? 1u : 0u) << xboard << result.output;
    EXPECT_EQ(SplitLines(LogText(result)), Answers(result.output)) << xboard << result.output;
  }
}

TEST_P(HostileSession, EndOfInputWhilePondering) {
  REQUIRE_PROGRAM(GetParam());
  Session session;
  session.steps = {{"xboard\nhard\nlevel 0 1 0\ne2e4\n", 0, ""}, {"", 0, "\nHint: "}};
  const Result result = Run(session);
  ASSERT_FALSE(result.wait_failed) << result.output;
  const std::vector<std::string> answers = Answers(result.output);
  ASSERT_EQ(answers.size(), 1u) << result.output;
  EXPECT_EQ(SplitLines(LogText(result)), std::vector<std::string>({"e2e4", answers[0]}));
}

struct FlipCase {
  const char* name;
  std::vector<std::string> moves;  // leave the side to move in check
  const char* flip;
  const char* capture;  // the king capture the flip would have allowed
  const char* reply;    // a legal move for the side in check
};

// Handing the move to the side that gives check would let it take the
// king: the side to move stays, and the game goes on.
TEST_P(HostileSession, SideChangeWhileInCheckIsRefused) {
  REQUIRE_PROGRAM(GetParam());
  const FlipCase cases[] = {
      {"Black in check", {"e2e4", "f7f6", "d1h5"}, "white", "h5e8", "g7g6"},
      {"White in check", {"f2f3", "e7e5", "e2e4", "d8h4"}, "black", "h4e1", "e1e2"},
  };
  for (const FlipCase& c : cases) {
    std::string input = "force\n";
    std::vector<std::string> replies = {""};
    std::vector<std::string> played = c.moves;
    for (const std::string& move : c.moves) {
      input += move + "\n";
      replies.push_back("");
    }
    input += std::string(c.flip) + "\n" + c.capture + "\n" + c.reply + "\ndisplay\nquit\n";
    played.push_back(c.reply);
    replies.push_back(std::string("Error (king in check): ") + c.flip + "\n");
    replies.push_back(std::string("Illegal move: ") + c.capture + "\n");
    replies.push_back("");
    replies.push_back(DrawingAfter(played));
    const Result result = Run(input);
    EXPECT_EQ(result.output, Transcript(replies)) << c.name;
    ExpectTheGameOfTheLog(result, c.reply);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileSession, ALL_PROGRAMS, ProgramParamName);

}  // namespace
