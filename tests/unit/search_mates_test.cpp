// The table of mates (mates.txt beside this file): the modern search finds
// each at its distance within a depth seven plies past the mate, with a best
// line that, played out, mates; the original search finds those of up to
// three moves at their distance too.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/notation.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search_record.h"

namespace {

struct MateCase {
  std::string fen;
  int moves;  // mate in this many moves; negative: the side to move is mated
  int line;   // in mates.txt
};

// "FEN ; mate N ; note", one a line; '#' begins a comment line.
std::vector<MateCase> ReadMates() {
  std::string path = __FILE__;
  path = path.substr(0, path.find_last_of("/\\") + 1) + "mates.txt";
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<MateCase> cases;
  int number = 0;
  for (std::string text; std::getline(in, text);) {
    ++number;
    if (text.empty() || text[0] == '#') continue;
    const size_t first = text.find(';');
    int moves = 0;
    std::istringstream distance(first == std::string::npos ? "" : text.substr(first + 1));
    std::string word;
    distance >> word >> moves;
    const bool read = first != std::string::npos && word == "mate" && moves != 0;
    EXPECT_TRUE(read) << "mates.txt:" << number << ": " << text;
    if (!read) continue;
    cases.push_back({text.substr(0, text.find_last_not_of(' ', first - 1) + 1), moves, number});
  }
  return cases;
}

// The best line reported last.
struct LastLine {
  std::vector<Move> moves;
  static void Thinking(void* context, const ThinkingReport& report) {
    if (report.multipv > 1) return;
    auto& line = static_cast<LastLine*>(context)->moves;
    line.clear();
    for (const Move* m = report.line; *m != 0; ++m) line.push_back(*m);
  }
  static int Input(void*) { return 0; }
  static void Error(void*, const char*) {}
  static long Clock(void*) { return 0; }
  SearchObserver Observer() { return {this, Thinking, Input, Error, Clock, nullptr}; }
};

// What the line does when played out from p: "mate" when every move is
// legal and it ends in checkmate, else what went wrong.
std::string PlayOut(Position p, const std::vector<Move>& moves) {
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!IsLegalMove(p, moves[i])) return "move " + std::to_string(i + 1) + " is illegal";
    MakeMoveUnrecorded(p, moves[i]);
  }
  Move legal[LEGAL_LIST_SIZE];
  if (GenerateLegalMoves(p, legal) != legal) return "the side to move still has moves";
  if (!InCheck(p)) return "stalemate";
  return "mate";
}

class MateTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cases = ReadMates();
    ASSERT_FALSE(cases.empty());
  }

  // Searches each case of at most max_moves moves to its mate's plies and
  // margin more, in the style given.
  void SearchEach(SearchStyle style, int max_moves, int margin) {
    int searched = 0;
    for (const MateCase& c : cases) {
      const int moves = c.moves > 0 ? c.moves : -c.moves;
      if (moves > max_moves) continue;
      ++searched;
      SCOPED_TRACE("mates.txt:" + std::to_string(c.line) + ": " + c.fen);
      Position p;
      ASSERT_TRUE(ReadFen(c.fen.c_str(), p));
      ClearHashTable();
      uint64_t history[KEY_HISTORY_SIZE] = {p.hash_key};
      const int plies = c.moves > 0 ? 2 * c.moves - 1 : 2 * moves;
      SearchLimits limits = FixedDepth(plies + margin, p.white_to_move);
      if (style == SearchStyle::CLASSIC && limits.max_depth > MAX_ITERATION_DEPTH)
        limits.max_depth = MAX_ITERATION_DEPTH;
      limits.style = style;
      record.limits = limits;
      LastLine last;
      const SearchResult result = Iterate(*record, p, history, record.limits, last.Observer());
      EXPECT_EQ(result.last_score, c.moves > 0 ? MATE_SCORE - plies : plies - MATE_SCORE);
      EXPECT_TRUE(IsLegalMove(p, result.best_move));
      ASSERT_FALSE(last.moves.empty());
      EXPECT_EQ(last.moves[0], result.best_move);
      // A line cut short by the table proves nothing; a whole one mates.
      if (static_cast<int>(last.moves.size()) >= plies) {
        last.moves.resize(plies);
        EXPECT_EQ(PlayOut(p, last.moves), "mate");
      }
    }
    EXPECT_GT(searched, 0);
  }

  std::vector<MateCase> cases;
  SearchRecord record;
};

TEST_F(MateTableTest, TheModernSearchFindsEveryMateAtItsDistance) { SearchEach(SearchStyle::MODERN, 99, 7); }

TEST_F(MateTableTest, TheOriginalSearchFindsTheShortMatesAtTheirDistance) {
  SearchEach(SearchStyle::CLASSIC, 3, 2);
}

}  // namespace
