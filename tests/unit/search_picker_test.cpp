// Move picker order (hash move, good captures, killers, history, the rest in
// list order), killer and history updates, and the stable exchange sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/fen.h"
#include "game/engine_tables.h"
#include "game/notation.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "search/move_picker.h"
#include "search_record.h"

namespace {

// White: Ke1 Qd1 Ra1 Nc3 Pe4. Black: Ke8 Qa4 Nb5 Pc6 Pd5. Captures by value
// or exchange: Nxa4 600, Rxa4 400, exd5 0, Nxb5 0, Qxa4 0 (good); Nxd5 -100
// and Qxd5 -700 (losing, d5 is held by the c6 pawn).
const char* const kCaptureFen = "4k3/8/2p5/1n1p4/q3P3/2N5/8/R2QK3 w - - 0 1";

class PickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }
  // A search begun in the test's record (the picker reports through its
  // observer), without killers, history or hash moves.
  void SetUp() override {
    t.Begin(Load(kCaptureFen), WHITE);
    for (int ply = 0; ply <= MAX_PLY; ++ply) t->hash_move[ply] = 0;
  }

  static Position Load(const char* fen) {
    Position p;
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    return p;
  }
  static Move M(const Position& p, const char* text) {
    const Move m = ParseMove(p, text);
    EXPECT_NE(m, 0u) << text;
    return m;
  }
  static std::string Text(Move m) {
    char buffer[16];
    return CoordinateText(m, buffer);
  }
  // Every move the picker hands out at ply, in order, as coordinate text.
  std::string Drain(const Position& p, int ply) {
    std::string out;
    ResetMovePicker(ply);
    for (Move m = Next(p, ply); m != 0; m = Next(p, ply)) {
      if (!out.empty()) out += ' ';
      out += Text(m);
    }
    return out;
  }

  // Hash move, killers and history for kCaptureFen at ply, so that every
  // phase hands out something.
  void SetUpEveryPhase(const Position& p, int ply) {
    hash_move[ply] = M(p, "a1a4");
    killer1[ply] = M(p, "d1d3");
    killer2[ply] = M(p, "e4e5");
    history[M(p, "a1a3") & 0xfff] = 5;
    history[M(p, "e1f2") & 0xfff] = 900;
    history[M(p, "d1h5") & 0xfff] = 5;
    history[M(p, "c3d5") & 0xfff] = 7;  // a losing capture earns a place by history
  }

  Move Next(const Position& p, int ply) { return NextMove(*t, p, ply); }
  void ResetMovePicker(int ply) { ::ResetMovePicker(*t, ply); }
  void RecordCutoff(int ply, int end, Move move) { ::RecordCutoff(picker, ply, end, move); }

  // The record, and the picker's fields by their names.
  SearchRecord t;
  MovePicker& picker = t->picker;
  int* const move_phase = picker.move_phase;
  Move** const move_end = picker.move_end;
  Move (*const move_list)[MOVE_LIST_SIZE] = picker.move_list;
  Move* const killer1 = picker.killer1;
  Move* const killer2 = picker.killer2;
  int64_t* const history = picker.history;
  Move* const hash_move = t->hash_move;
};

TEST_F(PickerTest, HandsOutMovesInTheFullOrder) {
  const Position p = Load(kCaptureFen);
  const int ply = 2;
  SetUpEveryPhase(p, ply);

  EXPECT_EQ(Drain(p, ply),
            // hash move, good captures best first (ties in generation order)
            "a1a4 c3a4 e4d5 c3b5 d1a4 "
            // killers
            "d1d3 e4e5 "
            // falling history, ties in list order
            "e1f2 c3d5 a1a3 d1h5 "
            // the rest in list order: losing captures, then quiet moves
            "d1d5 c3b1 c3a2 c3e2 a1b1 a1c1 a1a2 d1b1 d1c1 d1c2 d1d2 d1e2 d1b3 d1f3 d1d4 d1g4 "
            "e1f1 e1d2 e1e2");
  // The list stays exhausted.
  EXPECT_EQ(Next(p, ply), 0u);
  EXPECT_EQ(Next(p, ply), 0u);
}

// The history order found once at a ply is dropped when a cutoff at another
// ply (a checking move's child searched in full) changes the table between
// two picks: the next pick follows the new values.
TEST_F(PickerTest, HistoryPicksFollowAChangeBetweenThem) {
  const Position p = Load(kCaptureFen);
  const int ply = 2;
  SetUpEveryPhase(p, ply);
  ResetMovePicker(ply);
  std::string out;
  for (int i = 0; i < 9; ++i) out += Text(Next(p, ply)) + ' ';
  EXPECT_EQ(out, "a1a4 c3a4 e4d5 c3b5 d1a4 d1d3 e4e5 e1f2 c3d5 ");
  RecordCutoff(ply + 1, 30, M(p, "d1h5"));  // 5 + 900: above a1a3 now
  EXPECT_EQ(Text(Next(p, ply)), "d1h5");
  EXPECT_EQ(Text(Next(p, ply)), "a1a3");
  EXPECT_EQ(Text(Next(p, ply)), "d1d5");  // the rest in list order
}

// The phase each move leaves behind, and the quiet moves generated only once
// their phase is reached: a node cut off by a capture or a killer never
// generates them.
TEST_F(PickerTest, PhasesRunInOrderAndQuietMovesWaitForTheirPhase) {
  const Position p = Load(kCaptureFen);
  const int ply = 2;
  SetUpEveryPhase(p, ply);
  const int captures = 7;
  struct Case {
    const char* move;
    int phase_after;
    bool quiets_generated;
  } cases[] = {
      {"a1a4", PHASE_GENERATE_CAPTURES, false},
      {"c3a4", PHASE_GOOD_CAPTURES, false},
      {"e4d5", PHASE_GOOD_CAPTURES, false},
      {"c3b5", PHASE_GOOD_CAPTURES, false},
      {"d1a4", PHASE_GOOD_CAPTURES, false},
      {"d1d3", PHASE_KILLER2, false},
      {"e4e5", PHASE_GENERATE_QUIETS, false},
      {"e1f2", PHASE_HISTORY, true},
      {"c3d5", PHASE_HISTORY, true},
      {"a1a3", PHASE_HISTORY, true},
      {"d1h5", PHASE_HISTORY, true},
      {"d1d5", PHASE_REST, true},
  };
  ResetMovePicker(ply);
  EXPECT_EQ(move_phase[ply], PHASE_HASH_MOVE);
  for (const Case& c : cases) {
    EXPECT_EQ(Text(Next(p, ply)), c.move);
    EXPECT_EQ(move_phase[ply], c.phase_after) << c.move;
    EXPECT_EQ(move_end[ply] - move_list[ply] > captures, c.quiets_generated) << c.move;
  }
}

TEST_F(PickerTest, PromotionsAreRankedByExchangeAndUnderPromotionsComeWithQuietMoves) {
  const Position p = Load("7k/1P6/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(Drain(p, 0), "b7b8q b7b8r b7b8n b7b8b e1d1 e1f1 e1d2 e1e2 e1f2");
}

TEST_F(PickerTest, KillersComeFirstWithoutHashMoveOrCaptures) {
  const Position p = Load("4k3/8/8/8/8/8/4P3/4K1N1 w - - 0 1");
  const int ply = 1;
  killer1[ply] = M(p, "g1f3");
  killer2[ply] = M(p, "e1d2");
  const std::string order = Drain(p, ply);
  EXPECT_EQ(order.substr(0, 9), "g1f3 e1d2");
}

TEST_F(PickerTest, InvalidOrRepeatedKillersAreSkippedSilently) {
  const Position p = Load("4k3/8/8/8/8/8/4P3/4K1N1 w - - 0 1");
  const int ply = 1;
  struct Case {
    const char* killer1;
    const char* killer2;
    const char* hash;
    const char* expected_start;
  } cases[] = {
      // c1g5: no bishop on c1; Ng1 to e2 blocked by its own pawn.
      {"c1g5", "g1e2", "", "g1f3 g1h3 e2e3"},
      // A killer equal to the hash move is not handed out twice.
      {"g1h3", "e1f2", "g1h3", "g1h3 e1f2 g1f3 e2e3"},
  };
  for (const Case& c : cases) {
    SetUp();
    // Words for moves the position cannot play are built by hand.
    auto word = [&](const char* text) -> Move {
      if (!*text) return 0;
      const int from = (text[0] - 'a') + 8 * (text[1] - '1');
      const int to = (text[2] - 'a') + 8 * (text[3] - '1');
      const int piece = text[0] == 'c' ? BISHOP : p.board[from] < 0 ? -p.board[from] : p.board[from];
      return MoveWord(from, to, piece, 0, 0);
    };
    killer1[ply] = word(c.killer1);
    killer2[ply] = word(c.killer2);
    hash_move[ply] = word(c.hash);
    testing::internal::CaptureStdout();
    const std::string order = Drain(p, ply);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(order.substr(0, std::string(c.expected_start).size()), c.expected_start)
        << c.killer1 << " " << c.killer2;
    EXPECT_EQ(printed, "");
  }
}

// However hash move, killers and history are set, every pseudo-legal move
// comes exactly once.
TEST_F(PickerTest, EveryMoveExactlyOnce) {
  const char* fens[] = {
      kCaptureFen,
      "r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/pPppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3pPk/8/4P3/8 b - g3 0 1",
  };
  for (const char* fen : fens) {
    const Position p = Load(fen);
    Move all[MOVE_LIST_SIZE];
    Move* end = GenerateQuiets(p, GenerateCaptures(p, all));
    std::vector<Move> expected(all, end);
    std::sort(expected.begin(), expected.end());
    // The hash move is any move of the list, captures included; killers are
    // quiet moves (never captures, as RecordCutoff keeps them), sometimes
    // equal to the hash move.
    std::vector<Move> quiet;
    for (Move m : expected)
      if (MoveCaptured(m) == 0 && MovePromotion(m) == 0) quiet.push_back(m);
    const size_t n = expected.size();
    for (size_t k = 0; k < 6; ++k) {
      SetUp();
      const int ply = int(k);
      hash_move[ply] = k == 2 ? quiet[1] : expected[(k * 7) % n];
      killer1[ply] = quiet[(k * 11 + 3) % quiet.size()];
      killer2[ply] = k == 2 ? quiet[1] : quiet[(k * 5 + 1) % quiet.size()];
      if (killer2[ply] == killer1[ply]) killer2[ply] = 0;
      for (size_t i = 0; i < n; i += 3) history[expected[i] & 0xfff] = int64_t((i * 37) % 50);
      std::vector<Move> got;
      ResetMovePicker(ply);
      for (Move m = Next(p, ply); m != 0 && got.size() <= n; m = Next(p, ply)) got.push_back(m);
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, expected) << fen << " case " << k;
    }
  }
}

TEST_F(PickerTest, BadHashMoveIsReportedAndDropped) {
  const Position p = Load(kCaptureFen);
  const int ply = 3;
  hash_move[ply] = MoveWord(20, 28, QUEEN, 0, 0);  // e3e4: no queen there
  testing::internal::CaptureStdout();
  ResetMovePicker(ply);
  const Move first = Next(p, ply);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad hash move at ply 3\n");
  EXPECT_EQ(Text(first), "c3a4");
  EXPECT_EQ(hash_move[ply], 0u);
}

TEST_F(PickerTest, ImpossiblePhaseIsReportedAndEndsTheList) {
  const Position p = Load(kCaptureFen);
  ResetMovePicker(4);
  move_phase[4] = PHASE_REST + 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Next(p, 4), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Illegal move_phase[ply].\n");
}

TEST_F(PickerTest, RecordCutoffKeepsKillersAndHistory) {
  const Position p = Load(kCaptureFen);
  const Move quiet_a = M(p, "d1d3"), quiet_b = M(p, "e4e5"), quiet_c = M(p, "a1a3");
  const Move capture = M(p, "c3a4");
  const Move promotion = MoveWord(52, 60, PAWN, 0, ROOK);
  struct Case {
    Move killer1, killer2, move;
    int end;
    Move want1, want2;
    int64_t history_gain;
  } cases[] = {
      {0, 0, quiet_a, 5, quiet_a, 0, 25},
      {quiet_a, 0, quiet_b, 3, quiet_b, quiet_a, 9},
      {quiet_a, quiet_b, quiet_a, 4, quiet_a, quiet_b, 16},  // already first: history only
      {quiet_a, quiet_b, quiet_b, 2, quiet_b, quiet_a, 4},   // second becomes first
      {quiet_a, quiet_b, quiet_c, 7, quiet_c, quiet_a, 49},
      {quiet_a, quiet_b, capture, 6, quiet_a, quiet_b, 0},
      {quiet_a, quiet_b, promotion, 6, quiet_a, quiet_b, 0},
  };
  for (const Case& c : cases) {
    ClearKillersAndHistory(picker);
    killer1[5] = c.killer1;
    killer2[5] = c.killer2;
    RecordCutoff(5, c.end, c.move);
    EXPECT_EQ(killer1[5], c.want1);
    EXPECT_EQ(killer2[5], c.want2);
    EXPECT_EQ(history[c.move & 0xfff], c.history_gain);
  }
  // History is 64-bit: it keeps growing where 32 bits would overflow.
  ClearKillersAndHistory(picker);
  history[quiet_a & 0xfff] = int64_t(1) << 31;
  RecordCutoff(0, 19, quiet_a);
  EXPECT_EQ(history[quiet_a & 0xfff], (int64_t(1) << 31) + 361);
}

TEST(SortByScoreTest, HighestFirstAndStableForEqualScores) {
  Move moves[] = {1, 2, 3, 4, 5, 6};
  int scores[] = {1, 3, 3, -2, 3, 0};
  SortByScore(moves, scores, 6);
  EXPECT_EQ(std::vector<Move>(moves, moves + 6), (std::vector<Move>{2, 3, 5, 1, 6, 4}));
  EXPECT_EQ(std::vector<int>(scores, scores + 6), (std::vector<int>{3, 3, 3, 1, 0, -2}));
}

}  // namespace
