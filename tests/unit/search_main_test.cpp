// The main search at one node: draw scores, mate and stalemate, table
// answers, the null-move conditions, cut-offs and fail-lows.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/game_record.h"
#include "game/notation.h"
#include "movegen/attacks.h"
#include "movegen/tables.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/search.h"
#include "search_record.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Checks a single call of the main search by setting up a position at a chosen ply, sometimes
// after planting a table entry, and reading what that call leaves behind. A test fills the table
// first if it needs to, then calls Place, then Search, and last compares the returned score, the
// counters, the line in pv and the slot read back through Entry. The record, the game with its key
// history and the global hash table are shared state, so loops over cases clear the table or rerun
// SetUp where an earlier case could leave an entry behind.
class SearchNodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  // Tests also call this directly between cases, to go back to an empty table and the initial
  // position.
  void SetUp() override {
    ClearHashTable();
    NewGame(game);
  }
  // Begins a search of p in the test's record, the engine playing `engine`,
  // and puts p at ply with its check flag.
  void Place(const Position& p, int ply, int engine) {
    // Begin receives the game's key history, so moves made through Play count as earlier
    // occurrences of the position.
    t.Begin(p, engine, game.key_history);
    t.Place(ply, p);
  }
  // end is the ply at which the main search runs out, not a depth: ply 1 with end 4 leaves three
  // plies. null_ok is turned round into NODE_NO_NULL, so 0 forbids the null move.
  int Search(int ply, int end, int alpha, int beta, int null_ok, int scout) {
    return ::Search(*t, ply, alpha, beta, end, (scout ? NODE_SCOUT : 0) | (null_ok ? 0 : NODE_NO_NULL));
  }
  const SearchCounters& Counted() { return t->counters; }

  SearchRecord t;
  Game game;
  static Position Fen(const char* fen) {
    Position p;
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    return p;
  }
  // Plays coordinate moves on the game's position.
  void Play(const char* moves) {
    std::string all(moves);
    size_t at = 0;
    while (at < all.size()) {
      size_t space = all.find(' ', at);
      if (space == std::string::npos) space = all.size();
      const std::string text = all.substr(at, space - at);
      // Each move is parsed in the position left by the one before. MakeMove then records the new
      // key in the history, which the repetition tests depend on.
      const Move m = ParseMove(game.position, text.c_str());
      ASSERT_NE(m, 0u) << text;
      MakeMove(game.position, m, game.key_history);
      at = space + 1;
    }
  }
  // Returns whatever the slot holds, which may be empty or belong to another position, so callers
  // compare the key before trusting the rest. With repeated set, it looks under the key a second
  // occurrence is stored by.
  static HashEntry Entry(const Position& p, bool repeated) {
    const uint64_t key = repeated ? p.hash_key ^ repetition_key : p.hash_key;
    return OpenSlot(hash_table[key & (HASH_TABLE_SIZE - 1)]);
  }
};

TEST_F(SearchNodeTest, ThirdOccurrenceScoresTheDrawForTheEngine) {
  // Four plies bring both knights home, so the initial position stands at plies 0, 4 and 8.
  Play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8");
  const Position& p = game.position;  // the initial position, White to move, third time
  struct Case {
    int engine;
    int score;
  } cases[] = {{WHITE, -30}, {BLACK, 30}};
  for (const Case& c : cases) {
    Place(p, 1, c.engine);
    // White is to move in both cases, so the sign follows the engine's side alone: -30 when the
    // engine is White, 30 when it is Black.
    EXPECT_EQ(Search(1, 4, -20000, 20000, 1, 0), c.score);
    EXPECT_EQ(Entry(p, false).key, 0u);  // nothing stored
    EXPECT_EQ(Entry(p, true).key, 0u);
  }
}

TEST_F(SearchNodeTest, SecondOccurrenceIsSearchedUnderItsOwnKey) {
  Play("g1f3 g8f6 f3g1 f6g8");
  Place(game.position, 1, WHITE);
  // One knight round trip makes this the second occurrence, which must get a real search rather
  // than the draw score.
  const int v = Search(1, 3, -20000, 20000, 1, 0);
  EXPECT_NE(v, -30);
  EXPECT_EQ(t->positions[1].repeated, 1);
  const Position& p = t->positions[1];
  EXPECT_EQ(Entry(p, true).key, p.hash_key ^ repetition_key);
  EXPECT_NE(Entry(p, false).key, p.hash_key);
}

TEST_F(SearchNodeTest, MateAndStalemateScoresAreNotStored) {
  struct Case {
    const char* fen;
    int score;
  } cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 3 - 10000},  // checkmated at ply 3
      {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 0},           // stalemate
  };
  for (const Case& c : cases) {
    ClearHashTable();
    const Position p = Fen(c.fen);
    Place(p, 3, WHITE);
    EXPECT_EQ(Search(3, 6, -20000, 20000, 1, 0), c.score) << c.fen;
    EXPECT_NE(Entry(p, false).key, p.hash_key) << c.fen;
  }
}

TEST_F(SearchNodeTest, ExactTableAnswers) {
  // A copy, since SetUp restarts the game inside the loop.
  const Position p = game.position;
  const Move e2e4 = ParseMove(p, "e2e4");
  struct Case {
    int stored;
    int alpha, beta;
    bool line;
  } cases[] = {
      {50, -100, 100, true},    // inside the window: the line is the hash move
      {500, -100, 100, false},  // outside: returned unchanged, no line
      {-500, -100, 100, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // Stored at ply 1 with end 6, the entry is five plies deep, more than the three this search
    // needs, so depth never stops it from answering.
    StoreHash(p, 1, 6, c.stored, HASH_EXACT, e2e4);
    Place(p, 1, WHITE);
    EXPECT_EQ(Search(1, 4, c.alpha, c.beta, 1, 0), c.stored);
    EXPECT_EQ(Counted().hash_hits, 1);
    EXPECT_EQ(Counted().search_nodes, 1);
    if (c.line) {
      EXPECT_EQ(t->pv[1][0], e2e4);
      EXPECT_EQ(t->pv[1][1], 0u);
      EXPECT_EQ(t->pv[1][2], PV_HASH_MARK);
    } else {
      EXPECT_EQ(t->pv[1][0], 0u);
    }
  }
}

TEST_F(SearchNodeTest, BoundAnswers) {
  const Position p = game.position;
  struct Case {
    int bound, stored, alpha, beta;
    bool answered;
  } cases[] = {
      {HASH_LOWER, 120, -100, 100, true},
      {HASH_LOWER, 60, -100, 100, false},
      {HASH_UPPER, -120, -100, 100, true},
      {HASH_UPPER, -60, -100, 100, false},
  };
  for (const Case& c : cases) {
    SetUp();
    StoreHash(p, 1, 6, c.stored, c.bound, 0);
    Place(p, 1, WHITE);
    // A lower bound answers only at or above beta (120 against 100) and an upper bound only at or
    // below alpha (-120 against -100). The scores of 60 and -60 lie inside the window and settle
    // nothing.
    const int v = Search(1, 3, c.alpha, c.beta, 1, 1);
    if (c.answered) {
      EXPECT_EQ(v, c.stored);
      EXPECT_EQ(Counted().hash_hits, 1);
      EXPECT_EQ(Counted().fail_high_hash, c.bound == HASH_LOWER ? 1 : 0);
    } else {
      EXPECT_GT(Counted().search_nodes, 1);
      EXPECT_EQ(Counted().hash_hits, 0);
    }
  }
}

TEST_F(SearchNodeTest, UnplayableExactMoveIsReportedAndSearched) {
  const Position p = game.position;
  StoreHash(p, 1, 6, 40, HASH_EXACT, MoveWord(52, 36, PAWN, 0, 0));  // e7e5, not White's
  Place(p, 1, WHITE);
  CaptureStdout();
  Search(1, 3, -20000, 20000, 1, 0);
  EXPECT_EQ(GetCapturedStdout(), "Bad EXACT hash move found! (ply=1)\n");
  EXPECT_GT(Counted().search_nodes, 1);
  EXPECT_NE(t->pv[1][0], 0u);
  EXPECT_EQ(Counted().hash_hits, 0);
}

// Whether the null move was tried is read indirectly, from the move part of the entry the cut-off
// stores. A shallow entry cannot answer the node but can still veto the null move: an upper bound
// or exact score of 50 says beta 100 is out of reach, while an upper bound of 100 or a lower bound
// of 50 does not.
TEST_F(SearchNodeTest, NullMoveConditions) {
  // White is a queen and a knight up; Black to move after a null move
  // stands far below any beta here.
  const char* const two_pieces = "4k3/pppp4/8/8/8/8/PPPP4/3QN1K1 w - - 0 1";
  const char* const one_piece = "4k3/pppp4/8/8/8/8/PPPP4/3Q2K1 w - - 0 1";
  const char* const in_check = "4k3/pppp4/8/8/8/8/PPPP4/r2QN1K1 w - - 0 1";
  struct Case {
    const char* what;
    const char* fen;
    int end, null_ok;
    int bound, depth, score;  // a table entry first, unless bound is HASH_NONE
    int tried;
  } cases[] = {
      {"allowed", two_pieces, 4, 1, HASH_NONE, 0, 0, 1},
      {"remaining depth 1", two_pieces, 2, 1, HASH_NONE, 0, 0, 1},
      {"below another null move", two_pieces, 4, 0, HASH_NONE, 0, 0, 0},
      {"one piece besides pawns", one_piece, 4, 1, HASH_NONE, 0, 0, 0},
      {"in check", in_check, 4, 1, HASH_NONE, 0, 0, 0},
      {"shallow upper bound below beta", two_pieces, 4, 1, HASH_UPPER, 1, 50, 0},
      {"shallow exact score below beta", two_pieces, 4, 1, HASH_EXACT, 1, 50, 0},
      {"shallow upper bound at beta", two_pieces, 4, 1, HASH_UPPER, 1, 100, 1},
      {"deep upper bound inside the window", two_pieces, 4, 1, HASH_UPPER, 5, 50, 0},
      {"lower bound below beta", two_pieces, 4, 1, HASH_LOWER, 5, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const Position p = Fen(c.fen);
    // The end ply is 1 + depth, so depth 1 is too shallow for the three plies searched and depth 5
    // is deep enough.
    if (c.bound != HASH_NONE) StoreHash(p, 1, 1 + c.depth, c.score, c.bound, 0);
    Place(p, 1, WHITE);
    // A null move that was tried cuts off at once, which leaves a lower
    // bound without a move; otherwise a real move cuts off.
    EXPECT_GE(Search(1, c.end, -100, 100, c.null_ok, 1), 100);
    const HashEntry e = Entry(p, false);
    ASSERT_EQ(e.key, p.hash_key);
    EXPECT_EQ(e.info & 3, uint32_t(HASH_LOWER));
    EXPECT_EQ((e.info >> 8) == 0, c.tried == 1);
  }
}

TEST_F(SearchNodeTest, CutoffStoresLowerBoundAndFeedsKillers) {
  const Position p = game.position;
  Place(p, 1, WHITE);
  // The window lies far below any sane score of the initial position, so the first move already
  // cuts off. The null move is forbidden because its cut-off would store no move to check.
  const int v = Search(1, 3, -5000, -4999, 0, 1);
  EXPECT_GE(v, -4999);
  EXPECT_EQ(Counted().fail_high, 1);
  EXPECT_EQ(Counted().fail_high_first, 1);
  const HashEntry e = Entry(p, false);
  ASSERT_EQ(e.key, p.hash_key);
  EXPECT_EQ(e.info & 3, uint32_t(HASH_LOWER));
  EXPECT_EQ(e.score, v);
  const Move cut = e.info >> 8;
  EXPECT_NE(cut, 0u);
  EXPECT_EQ(t->picker.killer1[1], cut);
  // The history is indexed by the low twelve bits of the move word. The bonus squares the end ply,
  // 3 * 3 = 9, not the two plies remaining.
  EXPECT_EQ(t->picker.history[cut & 0xfff], 9);  // end * end
}

TEST_F(SearchNodeTest, FailLowReturnsAlphaAndStoresTheBestAsUpperBound) {
  const Position p = game.position;
  Place(p, 1, WHITE);
  // The returned score is alpha itself, while the table keeps the best score found, which may be
  // lower.
  EXPECT_EQ(Search(1, 3, 50, 51, 1, 1), 50);
  const HashEntry e = Entry(p, false);
  ASSERT_EQ(e.key, p.hash_key);
  // The bound sits in the low two bits and the remaining depth above it: end 3 less ply 1 is 2.
  // The equality also shows that no move is stored, as bits 8 and up are zero.
  EXPECT_EQ(e.info, uint32_t(2) << 2 | HASH_UPPER);
  EXPECT_LE(e.score, 50);
  // Keeps the stored score well clear of the mate range near -10000, so it must come from a move
  // really searched.
  EXPECT_GT(e.score, -9000);
}

}  // namespace
