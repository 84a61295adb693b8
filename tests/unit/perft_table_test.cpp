// Leaf counts of the legal move tree against the published perft figures.
// Deep rows run only with TARN_DEEP_PERFT=1 (the Release build in CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "board/fen.h"
#include "board/make_move.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

namespace {

// Walks the move tree by recursion, playing each generated move on a copy of the position so that
// nothing has to be undone. Each row of the tables names a position, a depth and the expected
// count; CheckRows reads the position, calls Perft and compares. The shallow rows run every time,
// the deep ones only on request.
uint64_t Perft(const Position& p, int depth) {
  Move list[1000];
  // The captures come first and the quiet moves continue where they end, so both lie in one
  // unbroken list.
  Move* end = GenerateQuiets(p, GenerateCaptures(p, list));
  uint64_t nodes = 0;
  for (const Move* m = list; m != end; ++m) {
    Position child = p;
    MakeMoveUnrecorded(child, *m);
    // The generators also give moves that leave the mover's own king in check. In kPromotions the
    // bishop on b6 checks the king on g1, and only 6 moves pass this test.
    if (MoverInCheck(child)) continue;
    // The last ply counts the move without another call, so depth must be at least 1 on entry.
    nodes += depth == 1 ? 1 : Perft(child, depth - 1);
  }
  return nodes;
}

struct PerftCase {
  const char* fen;
  int depth;
  uint64_t nodes;
};

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const kRookEnding = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
const char* const kPromotions = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
const char* const kDiscovered = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
const char* const kMiddlegame = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

const PerftCase kShallow[] = {
    {kStart, 1, 20},         {kStart, 2, 400},       {kStart, 3, 8902},       {kStart, 4, 197281},
    {kKiwipete, 1, 48},      {kKiwipete, 2, 2039},   {kKiwipete, 3, 97862},   {kRookEnding, 1, 14},
    {kRookEnding, 2, 191},   {kRookEnding, 3, 2812}, {kRookEnding, 4, 43238}, {kPromotions, 1, 6},
    {kPromotions, 2, 264},   {kPromotions, 3, 9467}, {kDiscovered, 1, 44},    {kDiscovered, 2, 1486},
    {kDiscovered, 3, 62379}, {kMiddlegame, 1, 46},   {kMiddlegame, 2, 2079},  {kMiddlegame, 3, 89890},
};

const PerftCase kDeep[] = {
    {kStart, 5, 4865609},       {kStart, 6, 119060324},     {kKiwipete, 4, 4085603},
    {kKiwipete, 5, 193690690},  {kRookEnding, 5, 674624},   {kRookEnding, 6, 11030083},
    {kPromotions, 4, 422333},   {kPromotions, 5, 15833292}, {kDiscovered, 4, 2103487},
    {kDiscovered, 5, 89941194}, {kMiddlegame, 4, 3894594},  {kMiddlegame, 5, 164075551},
};

// An unset variable gives null, which must be tested before the comparison; any value but exactly
// "1" counts as no.
bool DeepRequested() {
  const char* value = std::getenv("TARN_DEEP_PERFT");
  return value && std::strcmp(value, "1") == 0;
}

void CheckRows(const PerftCase* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    Position p;
    // A position that cannot be read ends this call, so the rows after it are not run; a wrong
    // count is only reported and the loop goes on.
    ASSERT_TRUE(ReadFen(rows[i].fen, p)) << rows[i].fen;
    EXPECT_EQ(Perft(p, rows[i].depth), rows[i].nodes) << rows[i].fen << " depth " << rows[i].depth;
  }
}

TEST(Perft, ShallowCountsMatchPublishedFigures) { CheckRows(kShallow, std::size(kShallow)); }

TEST(Perft, DeepCountsMatchPublishedFigures) {
  if (!DeepRequested()) GTEST_SKIP() << "set TARN_DEEP_PERFT=1 to run the deep rows";
  CheckRows(kDeep, std::size(kDeep));
}

}  // namespace
