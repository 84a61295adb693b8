// random_positions: seeded random legal games from the start position and
// the published perft positions, written as one FEN per line: every position
// of every game, for comparing move counts with another move generator.
//   random_positions [--seed N] [--count N]
// The moves are drawn with weights that favour castling, en-passant captures,
// promotions, checks and pins, and that keep castling rights alive, so that
// the positions reach the rare corners of move generation. Each FEN is read
// back with the FEN reader and must give the same position and keys. A
// summary of what the positions hold goes to standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/position_copy.h"
#include "game/engine_tables.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"

namespace {

const char* const kStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};
constexpr int kStartCount = int(sizeof kStarts / sizeof kStarts[0]);
constexpr int kMaxGamePlies = 200;

uint64_t rng_state;
uint64_t NextRandom() {  // splitmix64
  uint64_t z = (rng_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Pieces of `side` that alone stand between their king and an enemy slider
// that moves along that line, found by walking the eight rays square by
// square (independently of the generators' own pin test).
int PinnedCount(const Position& p, int side) {
  static const int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  const int king = side ? p.white_king : p.black_king;
  const int sign = side ? 1 : -1;
  int pinned = 0;
  for (int d = 0; d < 8; ++d) {
    const bool straight = d < 4;
    int file = FileOf(king), rank = RankOf(king);
    bool own_seen = false;
    for (;;) {
      file += kSteps[d][0];
      rank += kSteps[d][1];
      if (file < 0 || file > 7 || rank < 0 || rank > 7) break;
      const int code = p.board[rank * 8 + file];
      if (!code) continue;
      if (code * sign > 0) {
        if (own_seen) break;
        own_seen = true;
        continue;
      }
      const int kind = code < 0 ? -code : code;
      if (own_seen && (kind == QUEEN || kind == (straight ? ROOK : BISHOP))) ++pinned;
      break;
    }
  }
  return pinned;
}

bool IsCastling(Move m) {
  return m == WHITE_OO_MOVE || m == WHITE_OOO_MOVE || m == BLACK_OO_MOVE || m == BLACK_OOO_MOVE;
}

bool IsEnPassant(const Position& p, Move m) {
  return MovePiece(m) == PAWN && MoveTo(m) == p.enpassant_square && MoveCaptured(m) == PAWN;
}

bool LosesCastling(const Position& p, Move m) {
  const int from = MoveFrom(m), to = MoveTo(m);
  auto touches = [&](int square) { return from == square || to == square; };
  return (p.WhiteOO && (touches(4) || touches(7))) || (p.WhiteOOO && (touches(4) || touches(0))) ||
         (p.blackOO && (touches(60) || touches(63))) || (p.blackOOO && (touches(60) || touches(56)));
}

// A double step that lands beside an enemy pawn: the reply may take en passant.
bool OffersEnPassant(const Position& p, Move m) {
  if (MovePiece(m) != PAWN || (MoveTo(m) - MoveFrom(m) != 16 && MoveFrom(m) - MoveTo(m) != 16)) return false;
  const int to = MoveTo(m), enemy_pawn = p.white_to_move ? -PAWN : PAWN;
  return (FileOf(to) > 0 && p.board[to - 1] == enemy_pawn) ||
         (FileOf(to) < 7 && p.board[to + 1] == enemy_pawn);
}

// A piece leaving the squares between a king and a rook that may still castle.
bool ClearsCastling(const Position& p, Move m) {
  const int from = MoveFrom(m);
  return (p.WhiteOO && (from == 5 || from == 6)) || (p.WhiteOOO && from >= 1 && from <= 3) ||
         (p.blackOO && (from == 61 || from == 62)) || (p.blackOOO && from >= 57 && from <= 59);
}

// The weight of a legal move m of p, with `after` the position it leads to.
int Weight(const Position& p, Move m, const Position& after) {
  int weight = 4;
  if (IsCastling(m)) weight += 80;
  if (IsEnPassant(p, m)) weight += 80;
  if (OffersEnPassant(p, m)) weight += 60;
  if (ClearsCastling(p, m)) weight += 12;
  if (MovePromotion(m)) weight += 40;
  if (InCheck(after)) weight += 24;
  if (PinnedCount(after, 0) + PinnedCount(after, 1) > PinnedCount(p, 0) + PinnedCount(p, 1)) weight += 16;
  if (MoveCaptured(m) || MovePiece(m) == PAWN) weight += 4;
  if (!IsCastling(m) && LosesCastling(p, m)) weight = 1;
  return weight;
}

struct Summary {
  long positions = 0, games = 0, in_check = 0, castling = 0, en_passant = 0, promotion = 0, pinned = 0;
  long refused = 0;
};

// Writes p as a FEN line after checking that the reader gives it back.
void Emit(const Position& p, int fullmove, const Move* moves, const Move* end, Summary& summary) {
  char fen[FEN_BUFFER_SIZE];
  WriteFen(p, fullmove, fen);
  Position back;
  const bool same = ReadFen(fen, back) && std::memcmp(back.board, p.board, sizeof p.board) == 0 &&
                    back.white_to_move == p.white_to_move && back.WhiteOO == p.WhiteOO &&
                    back.WhiteOOO == p.WhiteOOO && back.blackOO == p.blackOO && back.blackOOO == p.blackOOO &&
                    back.enpassant_square == p.enpassant_square && back.hash_key == p.hash_key &&
                    back.pawn_hash_key == p.pawn_hash_key;
  if (!same) {
    std::fprintf(stderr, "random_positions: the FEN reader does not give back %s\n", fen);
    ++summary.refused;
  }
  std::printf("%s\n", fen);
  ++summary.positions;
  if (InCheck(p)) ++summary.in_check;
  if (PinnedCount(p, p.white_to_move)) ++summary.pinned;
  bool castling = false, en_passant = false, promotion = false;
  for (const Move* m = moves; m != end; ++m) {
    castling |= IsCastling(*m);
    en_passant |= IsEnPassant(p, *m);
    promotion |= MovePromotion(*m) != 0;
  }
  summary.castling += castling;
  summary.en_passant += en_passant;
  summary.promotion += promotion;
}

int Usage() {
  std::fprintf(stderr, "usage: random_positions [--seed N] [--count N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  long count = 1000;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    if (i + 1 < argc && std::strcmp(argv[i], "--seed") == 0) {
      seed = std::strtoull(argv[++i], &end, 10);
    } else if (i + 1 < argc && std::strcmp(argv[i], "--count") == 0) {
      count = std::strtol(argv[++i], &end, 10);
      if (count < 1) return Usage();
    } else {
      return Usage();
    }
    if (!end || *end) return Usage();
  }
  rng_state = seed;
  InitTables();

  Summary summary;
  static Position plies[kMaxGamePlies + 1];
  while (summary.positions < count) {
    const int start = int(summary.games % kStartCount);
    if (!ReadFen(kStarts[start], plies[0])) return 1;
    ++summary.games;
    // Half the games short, which keeps castling rights and full armies in
    // play, half up to the endings.
    const bool short_game = NextRandom() & 1;
    const int length = 10 + int(NextRandom() % (short_game ? 40 : kMaxGamePlies - 10));
    int fullmove = std::atoi(std::strrchr(kStarts[start], ' ') + 1);
    for (int ply = 0; ply <= length && summary.positions < count; ++ply) {
      const Position& p = plies[ply];
      Move moves[256];
      const Move* const end = GenerateLegalMoves(p, moves);
      // The published positions themselves only once.
      if (ply > 0 || summary.games <= kStartCount) Emit(p, fullmove, moves, end, summary);
      if (end == moves || ply == length) break;
      int weights[256], total = 0;
      for (int i = 0; i < int(end - moves); ++i) {
        Position& after = plies[ply + 1];
        CopyPosition(after, p);
        MakeMoveUnrecorded(after, moves[i]);
        weights[i] = Weight(p, moves[i], after);
        total += weights[i];
      }
      int pick = int(NextRandom() % uint64_t(total)), chosen = 0;
      while (pick >= weights[chosen]) pick -= weights[chosen++];
      CopyPosition(plies[ply + 1], p);
      MakeMoveUnrecorded(plies[ply + 1], moves[chosen]);
      if (!p.white_to_move) ++fullmove;
    }
  }
  std::fflush(stdout);
  std::fprintf(stderr,
               "random_positions: %ld positions from %ld games; in check %ld, castling possible %ld, "
               "en passant possible %ld, promotion possible %ld, a pinned piece %ld; not read back %ld\n",
               summary.positions, summary.games, summary.in_check, summary.castling, summary.en_passant,
               summary.promotion, summary.pinned, summary.refused);
  return summary.refused ? 1 : 0;
}
