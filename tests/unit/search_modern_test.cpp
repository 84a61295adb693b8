// The modern style's search: mates found at their distance, every line it
// reports made of legal moves (past a mate too), the limits it shares with
// the original search (MultiPV, root moves, the node limit), and searches
// far deeper than the original search's rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/game_record.h"
#include "game/notation.h"
#include "movegen/generate.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search_record.h"

namespace {

struct Line {
  int depth, score, multipv;
  ThinkingEvent event;
  std::vector<Move> moves;
};

// Every line the search reports, and its errors.
struct LineRecorder {
  std::vector<Line> lines;
  std::string errors;
  static LineRecorder& Of(void* context) { return *static_cast<LineRecorder*>(context); }
  static void Thinking(void* context, const ThinkingReport& report) {
    Line line = {report.depth, report.score, report.multipv, report.event, {}};
    for (const Move* m = report.line; *m != 0; ++m) line.moves.push_back(*m);
    Of(context).lines.push_back(line);
  }
  static int Input(void*) { return 0; }
  static void Error(void* context, const char* message) { Of(context).errors += message; }
  static long Clock(void*) { return 0; }
  SearchObserver Observer() { return {this, Thinking, Input, Error, Clock, nullptr}; }
};

class ModernSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHashTable();
    NewGame(game);
  }
  // A position read from fen, its key the first of the game's history as
  // a game set up there would have it.
  Position Fen(const char* fen) {
    Position p;
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    game.key_history[p.repetition_start] = p.hash_key;
    return p;
  }
  SearchResult Run(const Position& p, SearchLimits limits) {
    limits.style = SearchStyle::MODERN;
    limits.engine_side = p.white_to_move;
    record.limits = limits;
    return Iterate(*record, p, game.key_history, record.limits, observer);
  }
  // The first move of the line that is not legal where it stands, or "".
  static std::string IllegalMoveIn(Position p, const std::vector<Move>& moves) {
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!IsLegalMove(p, moves[i])) return "move " + std::to_string(i + 1);
      MakeMoveUnrecorded(p, moves[i]);
    }
    return "";
  }

  SearchRecord record;
  Game game;
  LineRecorder recorder;
  SearchObserver observer = recorder.Observer();
};

// Mates for the side to move, in moves, each found within a few plies of its
// length with its score, and every line on the way (the mating lines with
// nothing after the mate) legal.
TEST_F(ModernSearchTest, MatesAreFoundAtTheirDistanceWithLegalLines) {
  const struct {
    const char* fen;
    int moves;  // mate in this many moves; negative: the side to move is mated
  } cases[] = {
      {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 1},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 1},
      {"6k1/5ppp/8/8/8/8/5PPP/2R1R1K1 w - - 0 1", 1},
      {"7k/Q7/6K1/8/8/8/8/8 b - - 0 1", -1},
      {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", 2},
      {"r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", 3},
      {"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fen);
    recorder = LineRecorder();
    const Position p = Fen(c.fen);
    const int plies = c.moves > 0 ? 2 * c.moves - 1 : -2 * c.moves;
    const SearchResult result = Run(p, FixedDepth(plies + 4, p.white_to_move));
    EXPECT_EQ(result.last_score, c.moves > 0 ? MATE_SCORE - plies : plies - MATE_SCORE);
    EXPECT_TRUE(IsLegalMove(p, result.best_move));
    ASSERT_FALSE(recorder.lines.empty());
    for (const Line& line : recorder.lines)
      EXPECT_EQ(IllegalMoveIn(p, line.moves), "") << "depth " << line.depth;
    EXPECT_EQ(recorder.errors, "");
  }
}

// MultiPV: each iteration ends with its lines in order of score, each with
// a root move of its own; "searchmoves": only the moves given are played.
TEST_F(ModernSearchTest, MultiPvAndRootMovesAreKept) {
  const Position p = Fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  SearchLimits limits = FixedDepth(8, WHITE);
  limits.multi_pv = 3;
  Run(p, limits);
  std::vector<Line> last;
  for (const Line& line : recorder.lines)
    if (line.event == ThinkingEvent::ITERATION_END && line.depth == 8) last.push_back(line);
  ASSERT_EQ(last.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(last[i].multipv, i + 1);
    EXPECT_EQ(IllegalMoveIn(p, last[i].moves), "");
    if (i > 0) {
      EXPECT_GE(last[i - 1].score, last[i].score);
    }
    for (int j = 0; j < i; ++j) EXPECT_NE(last[i].moves[0], last[j].moves[0]);
  }

  Move legal[LEGAL_LIST_SIZE];
  const Move* end = GenerateLegalMoves(p, legal);
  ASSERT_GT(end - legal, 3);
  // The two last moves of the list, which a search alone would not choose.
  const Move allowed[2] = {end[-1], end[-2]};
  limits = FixedDepth(8, WHITE);
  limits.root_move_count = 2;
  limits.root_moves = allowed;
  const SearchResult result = Run(p, limits);
  EXPECT_TRUE(result.best_move == allowed[0] || result.best_move == allowed[1]);
}

// Far past the original search's rows (20 plies, iterations to 19): a
// simple ending to depth 40 ends with a legal move, and a node limit ends
// a search once its first iteration is done.
TEST_F(ModernSearchTest, DeepSearchesAndTheNodeLimit) {
  const Position ending = Fen("8/8/3k4/p2p4/P2P4/3K4/8/8 w - - 0 1");
  const SearchResult deep = Run(ending, FixedDepth(40, WHITE));
  EXPECT_TRUE(IsLegalMove(ending, deep.best_move));
  EXPECT_EQ(deep.iteration_depth, 41);
  EXPECT_EQ(recorder.errors, "");

  SearchLimits limits = FixedDepth(MODERN_MAX_ITERATION_DEPTH, WHITE);
  limits.node_limit = 20000;
  limits.poll_interval = 1000;
  limits.poll_countdown = 1000;
  const SearchResult limited = Run(game.position, limits);
  EXPECT_TRUE(limited.stopped);
  EXPECT_TRUE(IsLegalMove(game.position, limited.best_move));
  EXPECT_LT(limited.all_nodes, 30000);
}

}  // namespace
