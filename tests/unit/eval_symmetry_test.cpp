// Colour symmetry of the evaluation: over positions reached by seeded
// random play, a position and its colour-turned twin score the same for the
// side to move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "eval/evaluate.h"
#include "movegen/generate.h"

namespace {

// Checks that the evaluation treats both colours alike. From six starting positions it plays
// seeded random legal moves; at each position reached, bare endings aside, it builds the
// colour-turned twin and demands the same score from both under three score windows. Turning moves
// square s to s ^ 56, which on a bitboard is a byte swap because each rank fills one byte: e2,
// square 12, becomes e7, square 52.
Bitboard Turn(Bitboard set) { return __builtin_bswap64(set); }

// The twin: ranks mirrored, colours swapped, side to move, rights,
// untouched squares and en-passant target turned with them, keys recomputed.
Position Twin(const Position& p) {
  Position t = p;
  // The sign of a board code carries the colour, so negation swaps sides and leaves 0 as it is.
  for (int s = 0; s < 64; ++s) t.board[s ^ 56] = -p.board[s];
  t.occupied = Turn(p.occupied);
  t.white_pieces = Turn(p.black_pieces), t.black_pieces = Turn(p.white_pieces);
  t.white_queens = Turn(p.black_queens), t.black_queens = Turn(p.white_queens);
  t.white_knights = Turn(p.black_knights), t.black_knights = Turn(p.white_knights);
  t.white_rooks = Turn(p.black_rooks), t.black_rooks = Turn(p.white_rooks);
  t.white_bishops = Turn(p.black_bishops), t.black_bishops = Turn(p.white_bishops);
  t.white_pawns = Turn(p.black_pawns), t.black_pawns = Turn(p.white_pawns);
  t.white_bishops_queens = Turn(p.black_bishops_queens);
  t.black_bishops_queens = Turn(p.white_bishops_queens);
  t.white_rooks_queens = Turn(p.black_rooks_queens);
  t.black_rooks_queens = Turn(p.white_rooks_queens);
  t.white_king = p.black_king ^ 56, t.black_king = p.white_king ^ 56;
  t.enpassant_bitboard = Turn(p.enpassant_bitboard);
  // -1 means no target and must stay as it is: -1 ^ 56 would give -57, which is no square.
  t.enpassant_square = p.enpassant_square < 0 ? -1 : p.enpassant_square ^ 56;
  t.white_material = p.black_material, t.black_material = p.white_material;
  t.white_count_pieces = p.black_count_pieces, t.black_count_pieces = p.white_count_pieces;
  t.WhiteOO = p.blackOO, t.WhiteOOO = p.blackOOO;
  t.blackOO = p.WhiteOO, t.blackOOO = p.WhiteOOO;
  t.untouched_squares = Turn(p.untouched_squares);
  t.white_to_move = !p.white_to_move;
  SetLineOccupancy(t);
  // Both keys are computed from t, so this has to follow the turning of board, rights, target and
  // side to move; until here t still holds the keys copied from p.
  t.hash_key = ComputeHashKey(t);
  t.pawn_hash_key = ComputePawnKey(t);
  return t;
}

bool BareMinors(const Position& p) {
  return !(p.white_pawns | p.black_pawns) && p.white_material <= 300 && p.black_material <= 300;
}

class EvaluationSymmetryTest : public ::testing::Test {};

TEST_F(EvaluationSymmetryTest, TwinScoresTheSame) {
  const char* const starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
  };
  const int windows[][2] = {{-INFINITE_SCORE, INFINITE_SCORE}, {-40, 60}, {150, 151}};
  std::mt19937 random(20240611);
  int compared = 0;
  for (const char* fen : starts) {
    Position start;
    ASSERT_TRUE(ReadFen(fen, start)) << fen;
    for (int walk = 0; walk < 40; ++walk) {
      Position p = start;
      for (int ply = 0; ply < 60; ++ply) {
        if (!BareMinors(p)) {
          const Position twin = Twin(p);
          for (const auto& w : windows)
            ASSERT_EQ(p.Evaluate(BLACK, w[0], w[1]), twin.Evaluate(BLACK, w[0], w[1]))
                << fen << " walk " << walk << " ply " << ply << " window " << w[0];
          ++compared;
        }
        Move list[256];
        const int count = int(GenerateLegalMoves(p, list) - list);
        // Mate or stalemate ends the walk, and leaving here also keeps the remainder below from
        // dividing by zero.
        if (!count) break;
        MakeMoveUnrecorded(p, list[random() % count]);
      }
    }
  }
  // Guards against a run that compares almost nothing, since walks can end early and bare endings
  // are skipped; the ceiling is 6 * 40 * 60 = 14400.
  EXPECT_GT(compared, 1000);
}

}  // namespace
