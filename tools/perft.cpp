// perft: counts the leaf nodes of the legal move tree from a position, by
// copy-make with the engine's own generators, make move and king-safety test.
//   perft [--divide] ["<FEN>"] <depth>
//   perft --stdin <depth>
// The second form reads one FEN per line from standard input and answers
// each with its divide lines and "nodes N", or "invalid" when the FEN reader
// refuses it, so that another program can keep one perft process busy.
#include <chrono>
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

constexpr int kMaxDepth = 12;
Move move_lists[kMaxDepth + 1][1000];
Position plies[kMaxDepth + 1];

// The last ply is counted, not walked: CountLegalMoves counts most moves
// set-wise and makes only those that may leave the king attacked.
uint64_t Perft(const Position& p, int depth) {
  if (depth == 1) return uint64_t(CountLegalMoves(p));
  Move* const list = move_lists[depth];
  Move* end = GenerateCaptures(p, list);
  end = GenerateQuiets(p, end);
  Position& child = plies[depth];
  // The reader refuses a position whose side not to move stands in check, so
  // the test after a move can look only at what the move changed.
  const int in_check = InCheck(p);
  uint64_t nodes = 0;
  for (const Move* m = list; m != end; ++m) {
    CopyPosition(child, p);
    MakeMoveUnrecorded(child, *m);
    if (MoverInCheckAfter(p, child, *m, in_check)) continue;
    nodes += Perft(child, depth - 1);
  }
  return nodes;
}

void MoveText(Move m, char* text) {
  static const char kPromotion[] = "  bnrq";
  text[0] = char('a' + MoveFrom(m) % 8);
  text[1] = char('1' + MoveFrom(m) / 8);
  text[2] = char('a' + MoveTo(m) % 8);
  text[3] = char('1' + MoveTo(m) / 8);
  text[4] = MovePromotion(m) ? kPromotion[MovePromotion(m)] : '\0';
  text[5] = '\0';
}

// The legal moves of root with the leaf count below each, one per line, in
// generator order; returns their sum.
uint64_t Divide(const Position& root, int depth) {
  Move list[1000];
  Move* last = GenerateLegalMoves(root, list);
  uint64_t nodes = 0;
  for (const Move* m = list; m != last; ++m) {
    Position child;
    CopyPosition(child, root);
    MakeMoveUnrecorded(child, *m);
    const uint64_t count = depth == 1 ? 1 : Perft(child, depth - 1);
    char text[6];
    MoveText(*m, text);
    std::printf("%s %llu\n", text, static_cast<unsigned long long>(count));
    nodes += count;
  }
  return nodes;
}

// One FEN per input line; a line too long for any FEN is refused whole.
int DivideLines(int depth) {
  char line[512];
  while (std::fgets(line, sizeof line, stdin)) {
    const size_t length = std::strcspn(line, "\r\n");
    const bool whole = line[length] != '\0' || std::feof(stdin);
    if (!whole) {
      int c;
      while ((c = std::getchar()) != EOF && c != '\n') {
      }
    }
    line[length] = '\0';
    Position root;
    if (!whole || !ReadFen(line, root)) {
      std::printf("invalid\n");
    } else {
      const uint64_t nodes = Divide(root, depth);
      std::printf("nodes %llu\n", static_cast<unsigned long long>(nodes));
    }
    std::fflush(stdout);
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: perft [--divide] [\"<FEN>\"] <depth>\n       perft --stdin <depth>   (depth 1..%d)\n",
               kMaxDepth);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool divide = false, lines = false;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--divide") == 0) {
    divide = true;
    ++arg;
  } else if (arg < argc && std::strcmp(argv[arg], "--stdin") == 0) {
    lines = true;
    ++arg;
  }
  const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  if (argc - arg == 2 && !lines) fen = argv[arg++];
  if (argc - arg != 1) return Usage();
  char* end = nullptr;
  const long depth = std::strtol(argv[arg], &end, 10);
  if (*argv[arg] == '\0' || *end != '\0' || depth < 1 || depth > kMaxDepth) return Usage();

  InitTablesAtStart();  // the hash tables are static storage, still zero
  if (lines) return DivideLines(int(depth));
  Position root;
  if (!ReadFen(fen, root)) {
    std::fprintf(stderr, "perft: not a valid position: %s\n", fen);
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  const uint64_t nodes = divide ? Divide(root, int(depth)) : Perft(root, int(depth));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("nodes %llu\n", static_cast<unsigned long long>(nodes));
  std::printf("time %.3f s\n", seconds);
  std::printf("nodes/second %.0f\n", seconds > 0 ? double(nodes) / seconds : 0.0);
  return 0;
}
