// The modern evaluation: a position scores the same as its colour-turned
// twin and as its mirror image across the board's middle file; the term
// counts the tuner reads give the evaluation's own score; a pawn-structure
// cache changes no score; and a few plain chess judgements come out the
// right way round.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "board/fen.h"
#include "eval/modern_evaluate.h"

namespace {

std::string Field(const std::string& fen, int n) {
  size_t start = 0;
  for (int i = 0; i < n; ++i) start = fen.find(' ', start) + 1;
  const size_t end = fen.find(' ', start);
  return fen.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string SwapCase(std::string text) {
  for (char& c : text)
    c = char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
  return text;
}

// Ranks in reverse order and colours swapped, the other side to move.
std::string ColourTwin(const std::string& fen) {
  const std::string board = Field(fen, 0);
  std::string turned;
  size_t end = board.size();
  while (true) {
    const size_t slash = board.rfind('/', end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (!turned.empty()) turned += '/';
    turned += SwapCase(board.substr(start, end - start));
    if (slash == std::string::npos) break;
    end = slash;
  }
  std::string rights;
  const std::string old_rights = Field(fen, 2);
  for (const char c : std::string("KQkq"))
    if (old_rights.find(char(std::isupper(c) ? std::tolower(c) : std::toupper(c))) != std::string::npos)
      rights += c;
  if (rights.empty()) rights = "-";
  std::string target = Field(fen, 3);
  if (target != "-") target[1] = target[1] == '3' ? '6' : '3';
  return turned + (Field(fen, 1) == "w" ? " b " : " w ") + rights + " " + target;
}

// Files in reverse order (positions without castling rights).
std::string FileMirror(const std::string& fen) {
  const std::string board = Field(fen, 0);
  std::string mirrored;
  size_t start = 0;
  while (true) {
    const size_t slash = board.find('/', start);
    const std::string rank =
        board.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    mirrored += std::string(rank.rbegin(), rank.rend());
    if (slash == std::string::npos) break;
    mirrored += '/';
    start = slash + 1;
  }
  std::string target = Field(fen, 3);
  if (target != "-") target[0] = char('a' + 'h' - target[0]);
  return mirrored + " " + Field(fen, 1) + " - " + target;
}

int Score(const std::string& fen) {
  Position p;
  EXPECT_TRUE(ReadFen(fen.c_str(), p)) << fen;
  return ModernEvaluate(p);
}

// Openings, middlegames with both kings under attack, passed pawns, pawn
// endings, an en-passant target and lone pieces.
const char* const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
    "2kr3r/ppp2ppp/2n1b3/2b1P3/4n3/2N2N2/PPP1BPPP/R1B2RK1 b - - 3 12",
    "r4rk1/1b3ppp/pq2pn2/1p6/3N4/1BP1Q3/PP3PPP/R4RK1 w - - 0 18",
    "6k1/5ppp/8/3P4/8/8/5PPP/6K1 w - - 0 40",
    "8/2k5/8/1P6/8/5K2/8/8 b - - 0 60",
    "8/8/3k4/8/2P1p3/8/4K3/8 w - - 0 50",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "2r3k1/1q3pp1/4p2p/p2pP3/Pp1Q1P2/1P4P1/6KP/2R5 b - - 1 30",
    "6k1/6p1/7p/8/1p6/1P6/P5PP/6K1 b - - 0 36",
    "r2q1rk1/ppp2ppp/2n5/3Np1B1/2B1P1b1/5N2/PPP2PPP/R2Q1RK1 b - - 0 10",
    "8/5k2/3b2p1/2p2p2/2P1pP2/1P2B1P1/6K1/8 w - - 0 45",
    "8/8/4k3/8/2r5/5N2/3RK3/8 b - - 0 70",
};

TEST(ModernEvaluationTest, ColourTwinAndFileMirrorScoreTheSame) {
  for (const char* fen : POSITIONS) {
    const int score = Score(fen);
    EXPECT_EQ(score, Score(ColourTwin(fen))) << fen << " / " << ColourTwin(fen);
    if (Field(fen, 2) == "-") {
      EXPECT_EQ(score, Score(FileMirror(fen))) << fen << " / " << FileMirror(fen);
    }
  }
}

TEST(ModernEvaluationTest, TermCountsGiveTheScore) {
  for (const char* fen : POSITIONS) {
    Position p;
    ASSERT_TRUE(ReadFen(fen, p));
    int32_t counts[MODERN_WEIGHT_COUNT];
    const int phase = CountModernTerms(p, counts);
    int mg = 0, eg = 0;
    for (int i = 0; i < MODERN_WEIGHT_COUNT; ++i) {
      mg += counts[i] * modern_weights.term[i].mg;
      eg += counts[i] * modern_weights.term[i].eg;
    }
    const int white = (mg * phase + eg * (MAX_PHASE - phase)) / MAX_PHASE;
    EXPECT_EQ(p.white_to_move ? white : -white, ModernEvaluate(p)) << fen;
    EXPECT_EQ(ModernEvaluateWith(p, modern_weights), ModernEvaluate(p)) << fen;
  }
}

// One cache through every position twice (the second time from its
// entries), then positions whose pawns stand as in an earlier one but whose
// kings and pieces do not: the passed pawns' piece terms are never cached.
TEST(ModernEvaluationTest, PawnCacheChangesNoScore) {
  static ModernPawnCache cache;
  ClearModernPawnCache(cache);
  const char* const same_pawns[] = {
      "8/5ppp/5k2/3P4/8/8/5PPP/1K6 w - - 0 40",
      "6k1/3r1ppp/8/3P4/8/8/5PPP/6K1 b - - 0 40",
      "8/8/8/1P1k4/8/5K2/8/8 b - - 0 60",
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* fen : POSITIONS) {
      Position p;
      ASSERT_TRUE(ReadFen(fen, p));
      EXPECT_EQ(ModernEvaluate(p), ModernEvaluate(p, cache)) << fen << " pass " << pass;
    }
  }
  for (const char* fen : same_pawns) {
    Position p;
    ASSERT_TRUE(ReadFen(fen, p));
    EXPECT_EQ(ModernEvaluate(p), ModernEvaluate(p, cache)) << fen;
  }
}

// Each pair: the first position is the better one for White, White to move
// in both (scores from White's point of view).
TEST(ModernEvaluationTest, BetterPositionsScoreHigher) {
  const struct {
    const char* better;
    const char* worse;
    const char* what;
  } cases[] = {
      {"4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", "4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1", "a pawn more"},
      {"4k3/8/1P6/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/1P6/8/4K3 w - - 0 1", "a passed pawn further on"},
      {"6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", "6k1/5ppp/8/8/8/8/5P1P/6K1 w - - 0 1", "a whole shield"},
      {"2b1kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1", "2b1kb2/8/8/8/8/8/8/2B1KN2 w - - 0 1", "the bishop pair"},
      {"4k3/8/8/8/3N4/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/N3K3 w - - 0 1", "a centralised knight"},
  };
  for (const auto& c : cases) EXPECT_GT(Score(c.better), Score(c.worse)) << c.what;
}

}  // namespace
