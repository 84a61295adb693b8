// Iterative deepening as the driver sees it: fixed-depth searches recorded as
// golden transcripts, the fail-high announcement, table answers at the root,
// mate and no-move endings, pondering, and a table filled with garbage.
//
// Set TARN_UPDATE_GOLDEN=1 to rewrite the transcripts after a deliberate
// change of the search or the evaluation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/game_record.h"
#include "game/notation.h"
#include "movegen/tables.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/statistics.h"
#include "search_record.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

std::string GoldenPath(const std::string& name) {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of("/\\") + 1) + "golden/" + name + ".txt";
}

std::string Text(Move m) {
  char buffer[16];
  return m ? MoveText(m, buffer) : "0";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The moves of a thinking line ("  depth score 0 nodes move...").
std::vector<std::string> MovesOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return std::vector<std::string>(words.begin() + (words.size() < 4 ? words.size() : 4), words.end());
}

class IterateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  void SetUp() override {
    ClearHashTable();
    NewGame(game);
  }
  // As a front end's output: no timing lines.
  int front_end = 1;

  // A position read from fen, its key the first of the game's history as
  // a game set up there would have it.
  Position Fen(const char* fen) {
    Position p;
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    game.key_history[p.repetition_start] = p.hash_key;
    return p;
  }
  // Runs one search in a record of its own with the engine on the side to
  // move, as the engine does (the report after it included), and returns
  // what it printed, followed by a summary line of its results.
  std::string Run(const Position& p, int depth, Move* best = nullptr, int ponder = 0) {
    record.limits = FixedDepth(depth, p.white_to_move);
    record.limits.pondering = ponder;
    CaptureStdout();
    result = Iterate(*record, p, game.key_history, record.limits, EngineObserver());
    ReportSearchEnd(speed, result, 0.0, 0, !front_end);
    std::string out = GetCapturedStdout();
    const Move m = result.best_move;
    if (best) *best = m;
    return out + "best " + Text(m) + " ponder " + Text(result.ponder_move) + " score " +
           std::to_string(result.last_score) + "\n";
  }

  SearchRecord record;
  Game game;
  SearchResult result = {};
  SpeedEstimate speed;
};

TEST_F(IterateTest, GoldenTranscripts) {
  struct Case {
    const char* name;
    const char* fen;
    int depth;
  } cases[] = {
      {"search_initial_d8", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 8},
      {"search_italian_d6", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5", 6},
      {"search_kiwipete_d5", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5},
      {"search_dragon_d6", "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1", 6},
      {"search_rook_ending_d9", "8/8/3k4/8/2K5/8/3P4/6r1 w - - 0 1", 9},
  };
  const bool update = std::getenv("TARN_UPDATE_GOLDEN") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string transcript = Run(Fen(c.fen), c.depth);
    const std::string path = GoldenPath(c.name);
    if (update) {
      std::ofstream(path, std::ios::binary) << transcript;
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing " << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(transcript, golden.str());
  }
}

// Depth 1, worked out by hand. The picker gives the moves in generation
// order (knights, single pushes, double pushes); each child is one
// quiescence node standing pat, so the root's count grows by one per move.
// Na3: development 7, rook a1 mobility 1 = 8, the first line. Nc3, Nf3, Nh3
// also 8; a3 2, b3 6, c3 5 fail low on the null window. d3: chains 4,
// advance 1, bishop c1 mobility 4 = 9, announced with the bound 9 after 9
// nodes, confirmed at 10. e3 9 is no better; f3, g3, h3, a4, b4, c4 less.
// d4: centre pawn 5, advance 2, bishop mobility 4, queen controls d4 4 = 15,
// announced with the bound 10, confirmed with 15. Nothing later beats it.
TEST_F(IterateTest, DepthOneFromTheInitialPosition) {
  EXPECT_EQ(Run(game.position, 1),
            "  1 8 0 2 b1a3\n"
            "  1 9 0 9 d2d3\n"
            "  1 9 0 10 d2d3\n"
            "  1 10 0 18 d2d4\n"
            "  1 15 0 19 d2d4\n"
            "best d2d4 ponder 0 score 15\n");
  EXPECT_EQ(result.counters.search_nodes, 23);
}

// A move that fails high and then fails its re-search is announced but does
// not become the best move: the root line, the table's root entry and the
// move returned all keep the move searched to the end.
TEST_F(IterateTest, FailedResearchKeepsTheBestMove) {
  Move best = 0;
  const std::vector<std::string> lines = Lines(Run(game.position, 8, &best));
  ASSERT_GE(lines.size(), 3u);
  const std::string& announced = lines[lines.size() - 2];  // before the summary
  const std::vector<std::string> lone = MovesOf(announced);
  ASSERT_EQ(lone.size(), 1u) << "expected a fail-high announcement last: " << announced;
  ASSERT_EQ(announced.substr(0, 4), "  8 ");
  // The last full line of the final depth.
  std::vector<std::string> full;
  for (size_t i = lines.size() - 2; i-- > 0;) {
    full = MovesOf(lines[i]);
    if (full.size() > 1) break;
  }
  ASSERT_GT(full.size(), 1u);
  EXPECT_NE(Text(best), lone[0]);
  EXPECT_EQ(Text(best), full[0]);
  EXPECT_EQ(Text(result.ponder_move), full[1]);
  Position root = game.position;
  MarkRepetition(root, game.key_history);
  EXPECT_EQ(StoredMove(root), best);
}

TEST_F(IterateTest, SecondSearchIsAnsweredByTheTable) {
  Move first = 0, second = 0;
  Run(game.position, 5, &first);
  const int score = result.last_score;
  const std::vector<std::string> lines = Lines(Run(game.position, 5, &second));
  ASSERT_EQ(lines.size(), 6u);
  for (int d = 1; d <= 5; ++d) {
    const std::string expected = "  " + std::to_string(d) + " " + std::to_string(score) + " 0 " +
                                 std::to_string(d) + " " + Text(first) + " !";
    EXPECT_EQ(lines[d - 1], expected);
  }
  EXPECT_EQ(second, first);
  EXPECT_EQ(result.ponder_move, 0u);  // the line has a single move
  EXPECT_EQ(result.counters.hash_hits, 5);
}

TEST_F(IterateTest, MateForTheEngineEndsTheSearch) {
  struct Case {
    const char* fen;
    int score;
    const char* best;
  } cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 9999, "h1h8"},
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 9997, nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    Move best = 0;
    const std::vector<std::string> lines = Lines(Run(Fen(c.fen), 12, &best));
    EXPECT_EQ(result.last_score, c.score) << c.fen;
    if (c.best) {
      EXPECT_EQ(Text(best), c.best);
    }
    // No iteration after the one that found the mate.
    const int last_depth = std::atoi(lines[lines.size() - 2].c_str());
    EXPECT_LE(last_depth, 3) << c.fen;
    EXPECT_EQ(result.iteration_depth, last_depth);
  }
}

TEST_F(IterateTest, NoLegalMoveAtTheRoot) {
  struct Case {
    const char* fen;
    int reports, score;
  } cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1, -10000},  // mated: ends after depth 1
      {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 4, 0},        // stalemate: every depth again
  };
  for (const Case& c : cases) {
    SetUp();
    Move best = 1;
    const std::string out = Run(Fen(c.fen), 4, &best);
    EXPECT_EQ(best, 0u);
    EXPECT_EQ(result.last_score, c.score);
    const std::string report = "Error: mate or stalemate found at root!\n";
    int count = 0;
    for (size_t at = out.find(report); at != std::string::npos; at = out.find(report, at + 1)) ++count;
    EXPECT_EQ(count, c.reports) << out;
  }
  // A pondering search does not report it.
  SetUp();
  const std::string out = Run(Fen("k7/8/1Q6/8/8/8/8/7K b - - 0 1"), 2, nullptr, 1);
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
}

TEST_F(IterateTest, PonderingSearchReturnsNothing) {
  front_end = 0;
  Move best = 1;
  const uint32_t samples = speed.samples;
  const std::string out = Run(game.position, 3, &best, 1);
  EXPECT_EQ(best, 0u);
  EXPECT_EQ(result.ponder_move, 0u);
  EXPECT_NE(result.line_move, 0u);  // the best so far, which the analysis shows
  EXPECT_NE(out.find("\nSearch aborted\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Nodes:"), std::string::npos);  // no report, no speed sample
  EXPECT_EQ(speed.samples, samples);
}

TEST_F(IterateTest, UnplayableExactRootAnswerIsReportedAndSearched) {
  // The knight on d2 is pinned: Nf3 is a plausible move word but illegal.
  const Position p = Fen("4k3/8/8/8/1b6/8/3N4/4K3 w - - 0 1");
  const Move pinned = ParseMove(p, "d2f3");
  struct Case {
    Move stored;
    const char* also;  // the picker's own report of the same move, if any
  } cases[] = {
      {pinned, nullptr}, {MoveWord(12, 28, PAWN, 0, 0), "Bad hash move at ply 0\n"},  // no pawn on e2
  };
  for (const Case& c : cases) {
    SetUp();
    StoreHash(p, 0, 10, 50, HASH_EXACT, c.stored);
    Move best = 0;
    const std::string out = Run(p, 3, &best);
    EXPECT_EQ(out.find("Bad EXACT hash move found at root!\n"), 0u) << out;
    if (c.also) {
      EXPECT_NE(out.find(c.also), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("  1 50 0 1 "), std::string::npos) << out;  // not the table's answer
    EXPECT_TRUE(IsLegalMove(p, best)) << out;
  }
}

// A hash file of unknown origin: keys kept (so entries are found), every
// bound, depth, move and score random. The searches must still play only
// legal moves, and nothing may overflow or crash.
TEST_F(IterateTest, GarbageInTheTableIsSurvived) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1",
  };
  std::mt19937 random(2024);
  for (const char* fen : fens) {
    SetUp();
    const Position p = Fen(fen);
    const std::string clean = Run(p, 5);
    for (int round = 0; round < 4; ++round) {
      // Round 0: everything random; round 1: scores inside the window;
      // round 2: also the moves of other entries, which are plausible words
      // for the wrong position; round 3: scores on the window's edges.
      Move other = 0;
      for (uint32_t i = 0; i < HASH_TABLE_SIZE; ++i) {
        HashEntry entry = OpenSlot(hash_table[i]);
        if (entry.key == 0) continue;
        const Move own = entry.info >> 8;
        entry.info = random();
        entry.score = int32_t(random());
        if (round >= 1) entry.score = int32_t(random() % 40001) - 20000;
        if (round >= 2) entry.info = (entry.info & 0xff) | other << 8;
        if (round == 3) entry.score = (random() & 1) ? 20000 : -20000;
        hash_table[i] = SealEntry(entry);
        if (own != 0 && own < (1u << 21)) other = own;
      }
      Move best = 0;
      const std::string out = Run(p, 5, &best);
      EXPECT_TRUE(IsLegalMove(p, best)) << fen << "\n" << out;
      // Scores on the window's edges are never genuine: such entries count
      // as empty, so the search is the one an empty table gives.
      if (round == 3) {
        EXPECT_EQ(out, clean);
      }
    }
  }
}

// What the search tells its observer: each line with its event, and the
// polls, answered here by a scripted input test and clock.
struct Recorder {
  std::string events;
  int polls_until_input = -1;  // polls answered "no line" before one "line waiting"
  int polls = 0;
  long now_ms = 0;
  int selective_depth = 0;      // the last report's
  bool selective_fell = false;  // a report's selective depth below the one before

  static Recorder& Of(void* context) { return *static_cast<Recorder*>(context); }
  static void Thinking(void* context, const ThinkingReport& report) {
    static const char* const kNames[] = {"best", "fail-high", "table", "end"};
    Recorder& r = Of(context);
    r.events += std::to_string(report.depth) + ":" + kNames[int(report.event)] + " ";
    if (report.selective_depth < r.selective_depth) r.selective_fell = true;
    r.selective_depth = report.selective_depth;
  }
  static int Input(void* context) {
    Recorder& r = Of(context);
    ++r.polls;
    return r.polls_until_input >= 0 && r.polls > r.polls_until_input;
  }
  static void Error(void* context, const char* message) {
    Of(context).events += std::string("error:") + message;
  }
  static long Clock(void* context) { return Of(context).now_ms; }
  SearchObserver Observer() { return {this, Thinking, Input, Error, Clock, nullptr}; }
};

TEST_F(IterateTest, ObserverHearsEachLineWithItsEvent) {
  Recorder recorder;
  const SearchObserver observer = recorder.Observer();
  record.limits = FixedDepth(2, WHITE);
  const SearchResult first = Iterate(*record, game.position, game.key_history, record.limits, observer);
  // Depth 1 as worked out above: new best, fail-high and its confirmation twice.
  const std::string depth_one = "1:best 1:fail-high 1:best 1:fail-high 1:best 1:end 2:best ";
  EXPECT_EQ(recorder.events.substr(0, depth_one.size()), depth_one);
  // Each line carries the deepest ply reached so far, and the result the
  // deepest of the search and the line's reply.
  EXPECT_FALSE(recorder.selective_fell);
  EXPECT_GT(recorder.selective_depth, 0);
  EXPECT_GE(first.selective_depth, recorder.selective_depth);
  EXPECT_EQ(first.selective_depth, record->selective_depth);
  EXPECT_EQ(first.line_reply, record->pv[0][1]);
  EXPECT_NE(first.line_reply, 0);
  recorder.events.clear();
  const SearchResult second = Iterate(*record, game.position, game.key_history, record.limits, observer);
  EXPECT_EQ(recorder.events, "1:table 1:end 2:table 2:end ");
  EXPECT_EQ(second.best_move, first.best_move);
  EXPECT_EQ(recorder.polls, 0);  // never polled under these limits
}

// A line waiting at a poll ends the search at once: no move, the best so
// far kept as the line's head, and the poll period carried on.
TEST_F(IterateTest, WaitingInputEndsTheSearch) {
  struct Case {
    const char* what;
    int polls_until_input;
    int64_t poll_interval;
    bool line;  // a root move searched to the end before the stop
  } cases[] = {
      {"before the first iteration", 0, 1000, false},
      {"during a later iteration", 3, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Recorder recorder;
    recorder.polls_until_input = c.polls_until_input;
    const SearchObserver observer = recorder.Observer();
    record.limits = FixedDepth(MAX_ITERATION_DEPTH, WHITE);
    record.limits.pondering = 1;
    record.limits.poll_interval = uint32_t(c.poll_interval);
    record.limits.poll_countdown = 1;
    const SearchResult r = Iterate(*record, game.position, game.key_history, record.limits, observer);
    EXPECT_EQ(r.best_move, 0u);
    EXPECT_EQ(r.stopped, 1);
    EXPECT_EQ(r.ended_by_input, 1);
    EXPECT_EQ(recorder.polls, c.polls_until_input + 1);
    EXPECT_EQ(r.line_move != 0, c.line);
    EXPECT_GT(r.poll_countdown, 0);
    EXPECT_LE(r.poll_countdown, c.poll_interval);
  }
}

// A search appends its keys to a history of its own: the game's keys, and
// the scratch slots behind them, stay as they were.
TEST_F(IterateTest, SearchLeavesTheGameHistoryAlone) {
  const Position p = Fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  for (int i = p.repetition_end; i < KEY_HISTORY_SIZE; ++i) game.key_history[i] = 0x5a5a5a5a5a5a5a5aull + i;
  std::vector<uint64_t> before(game.key_history, game.key_history + KEY_HISTORY_SIZE);
  Run(p, 4);
  EXPECT_EQ(std::vector<uint64_t>(game.key_history, game.key_history + KEY_HISTORY_SIZE), before);
}

// A record searches a position alike whatever it searched before, and two
// records search it alike: nothing of a search lives outside its record
// but the shared table.
TEST_F(IterateTest, RecordsAreIndependent) {
  const Position p = Fen("2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 1");
  const std::string fresh = Run(p, 5);
  const int64_t nodes = result.counters.search_nodes;
  Recorder quiet;
  const SearchObserver observer = quiet.Observer();
  SearchLimits other_limits = FixedDepth(6, WHITE);
  Iterate(*record, game.position, game.key_history, other_limits, observer);
  ClearHashTable();
  EXPECT_EQ(Run(p, 5), fresh);

  SearchRecord other;
  other.limits = FixedDepth(5, p.white_to_move);
  ClearHashTable();
  EXPECT_EQ(Iterate(*other, p, game.key_history, other.limits, observer).counters.search_nodes, nodes);
}

}  // namespace
