// bench: the engine's speed benchmark. Searches a fixed set of positions
// from real games to a fixed depth, each from empty tables and fresh search
// state, and prints the node count and nodes per second of each position
// and of all of them. Where the system lets it (tools/engine_figures.h), it
// then starts the engine program, measures the time from its start to its
// banner and, after "quit", its peak resident memory, also once after a
// short search.
// The last line is the total node count: the signature of the search tree,
// the same in every build, which changes only when the tree does. With
// --threads N the search runs on N threads, as the engine's does with N
// threads set: nodes per second count every thread's nodes, and the count
// (no signature then) changes from run to run.
//
// With --style modern it runs the modern mode's search (by default to its
// own depth), whose signature is its own.
//
//   bench [--depth N] [--style classic|modern] [--threads N] [--engine PATH | --no-engine] [--runs N]
//
// The engine defaults to the program of this build (../tarn64 or ../tarn32
// beside the tools folder). The Windows build of the tool measures the
// search alone.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "eval/evaluate.h"
#include "game/engine_search.h"
#include "game/engine_tables.h"
#include "game/search_threads.h"
#include "movegen/tables.h"
#include "platform/large_block.h"
#include "platform/platform.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/search_group.h"
#include "tools/engine_figures.h"

namespace {

constexpr int kDefaultDepth = 9;
constexpr int kDefaultModernDepth = 12;
constexpr int kDefaultRuns = 5;

struct BenchPosition {
  const char* fen;
  const char* source;
};

// Positions from well-known games, the opening to the ending, both sides to
// move; the ply is the number of half-moves played before the position.
const BenchPosition kPositions[] = {
    {"rn1qkbnr/ppp2ppp/3p4/4P3/4P3/5b2/PPP2PPP/RNBQKB1R w KQkq - 0 5",
     "Morphy v Duke of Brunswick and Count Isouard, Paris 1858, ply 8"},
    {"rn2kb1r/ppp1qppp/5n2/4p3/2B1P3/1QN5/PPP2PPP/R1B1K2R b KQkq - 5 8",
     "Morphy v Duke of Brunswick and Count Isouard, Paris 1858, ply 15"},
    {"rn2kb1r/p3qppp/5n2/1B2p1B1/4P3/1Q6/PPP2PPP/R3K2R b KQkq - 0 11",
     "Morphy v Duke of Brunswick and Count Isouard, Paris 1858, ply 21"},
    {"rnb1kb1r/p1pp1ppp/5n2/1B6/4Pp1q/8/PPPP2PP/RNBQ1KNR w kq - 1 6",
     "Anderssen v Kieseritzky, London 1851, ply 10"},
    {"rnb1kb1r/p2p1ppp/2p2n2/1B3Nq1/4PpP1/3P4/PPP4P/RNBQ1KR1 b kq - 2 11",
     "Anderssen v Kieseritzky, London 1851, ply 21"},
    {"rnb1kbnr/p2p1ppp/5q2/1p3N1P/4PBP1/2NP1Q2/PPP5/R4KR1 b kq - 2 16",
     "Anderssen v Kieseritzky, London 1851, ply 31"},
    {"r1bqk1nr/pppp1ppp/2n5/b7/2BpP3/2P2N2/P4PPP/RNBQK2R w KQkq - 0 7",
     "Anderssen v Dufresne, Berlin 1852, ply 12"},
    {"r1b1k2r/p1ppnppp/2n3q1/bQ2P3/2B5/B1Pp1N2/P4PPP/RN2R1K1 b kq - 0 12",
     "Anderssen v Dufresne, Berlin 1852, ply 23"},
    {"1r2k2r/pbppnppp/1bn5/4Pq2/Q3N3/B1PB1N2/P4PPP/R3R1K1 b k - 0 16",
     "Anderssen v Dufresne, Berlin 1852, ply 31"},
    {"1r2k1r1/pbppnp1p/1bn2P2/8/Q7/B1PB1q2/P4PPP/3RR1K1 w - - 0 20",
     "Anderssen v Dufresne, Berlin 1852, ply 38"},
    {"r1bq1rk1/pp1nppbp/2p2np1/8/2QPPB2/2N2N2/PP3PPP/R3KB1R w KQ - 1 9",
     "D. Byrne v Fischer, New York 1956, ply 16"},
    {"r2q1rk1/pp2Bpbp/2p3p1/8/3Pn1b1/Q1P2N2/P4PPP/3RKB1R b K - 0 14",
     "D. Byrne v Fischer, New York 1956, ply 27"},
    {"r3r1k1/pp3pbp/1Bp3p1/8/2bP4/Q1n2N2/P4PPP/3R1K1R w - - 0 19",
     "D. Byrne v Fischer, New York 1956, ply 36"},
    {"4r1k1/1p3pbp/1Qp3p1/8/r1b5/5N1P/P4PP1/3n2KR b - - 0 26", "D. Byrne v Fischer, New York 1956, ply 51"},
    {"3Q1bk1/1p3p1p/2p3p1/3b4/8/5N1P/r4nPK/8 b - - 2 31", "D. Byrne v Fischer, New York 1956, ply 61"},
    {"1Q6/5pk1/2p3p1/1pbbN2p/4n2P/8/r5P1/6K1 w - - 4 36", "D. Byrne v Fischer, New York 1956, ply 70"},
    {"r1bqk2r/p2nppbp/2pp1np1/1p6/3PP3/2N1BP2/PPPQN1PP/R3KB1R w KQkq - 2 8",
     "Kasparov v Topalov, Wijk aan Zee 1999, ply 14"},
    {"r3k2r/1b1nqp1p/p1pp1npQ/1p2p3/3PP3/P1N2P2/1PP3PP/1KNR1B1R b kq - 1 13",
     "Kasparov v Topalov, Wijk aan Zee 1999, ply 25"},
    {"1k1r3r/1b2qp1p/pn1p1npQ/1pp5/4P3/PNN2PP1/1PP4P/1K1R1B1R w - - 1 18",
     "Kasparov v Topalov, Wijk aan Zee 1999, ply 34"},
    {"b2r3r/k3qp1p/p4np1/NppP4/3p1Q2/P4PPB/1PP4P/1K1RR3 b - - 0 23",
     "Kasparov v Topalov, Wijk aan Zee 1999, ply 45"},
    {"b2r3r/4Rp1p/p2q1np1/1p1P4/kP1Q4/P4PPB/2P4P/1K6 w - - 1 28",
     "Kasparov v Topalov, Wijk aan Zee 1999, ply 54"},
    {"3r3r/1R3p1p/Q5p1/1p6/1kq5/2P2PPB/7P/1K6 b - - 0 33", "Kasparov v Topalov, Wijk aan Zee 1999, ply 65"},
    {"7r/3r1p1p/6p1/1p6/2q5/5PP1/1Q5P/1K1k1B2 w - - 0 38", "Kasparov v Topalov, Wijk aan Zee 1999, ply 74"},
    {"8/7p/6p1/5p2/Q4P2/2pr2P1/7P/1K2k3 w - f6 0 43", "Kasparov v Topalov, Wijk aan Zee 1999, ply 84"},
    {"r1bqkb1r/pp1n1ppp/2p1pn2/6N1/3P4/3B4/PPP2PPP/R1BQK1NR w KQkq - 0 7",
     "Deep Blue v Kasparov, New York 1997, ply 12"},
    {"r1bk1b1r/pp1nq1p1/2p1pnBp/8/3P1B2/5N2/PPP2PPP/R2Q1RK1 b - - 3 11",
     "Deep Blue v Kasparov, New York 1997, ply 21"},
    {"r1k2b1r/pb1nq1p1/4p1Bp/1p1n4/3P4/5NB1/1PP2PPP/R2QR1K1 w - - 0 16",
     "Deep Blue v Kasparov, New York 1997, ply 30"},
    {"r1k4r/p2nb1p1/2b4p/1p1n1p2/2PP4/3Q1NB1/1P3PPP/R5K1 b - c3 0 19",
     "Deep Blue v Kasparov, New York 1997, ply 37"},
    {"rnbq1rk1/p1p1bpp1/1p2p2p/3n4/3P3B/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 9",
     "Fischer v Spassky, Reykjavik 1972, game 6, ply 16"},
    {"rnr3k1/4qpp1/p3b2p/1Bpp4/8/Q3PN2/PP3PPP/2R2RK1 b - - 1 16",
     "Fischer v Spassky, Reykjavik 1972, game 6, ply 31"},
    {"1r4k1/r2nq1p1/p3p2p/2p1P3/3p1P2/Q7/PP2B1PP/2R2RK1 w - - 1 23",
     "Fischer v Spassky, Reykjavik 1972, game 6, ply 44"},
    {"1r1q3k/r5pn/7p/p1p1PR2/2Bp4/1P4Q1/P5PP/5RK1 b - - 4 29",
     "Fischer v Spassky, Reykjavik 1972, game 6, ply 57"},
    {"4q2k/2r1r1pn/4P2p/p1p1QR2/P1Bp3P/1P6/5RP1/6K1 w - - 3 35",
     "Fischer v Spassky, Reykjavik 1972, game 6, ply 68"},
    {"4q2k/2r1r3/4PR1p/p1p5/P1BpQ2P/1P6/6P1/6K1 w - - 3 41",
     "Fischer v Spassky, Reykjavik 1972, game 6, ply 80"},
    {"rnbqkb1r/pp3ppp/2p2n2/4p3/3PN3/3Q4/PPP2PPP/R1B1KBNR w KQkq e6 0 6",
     "Reti v Tartakower, Vienna 1910, ply 10"},
    {"rnb1kb1r/pp3ppp/2p2n2/4q3/4N3/3Q4/PPPB1PPP/2KR1BNR b kq - 1 8",
     "Reti v Tartakower, Vienna 1910, ply 15"},
};
constexpr int kPositionCount = int(sizeof kPositions / sizeof kPositions[0]);

// Thinking lines go to the null device while a search runs: printing them costs
// little, but they would bury the figures.
class QuietOutput {
 public:
  QuietOutput() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null_fd = open(kNullDevice, O_WRONLY);
    if (null_fd >= 0) {
      dup2(null_fd, 1);
      close(null_fd);
    }
  }
  ~QuietOutput() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, 1);
      close(saved_);
    }
  }

 private:
  int saved_;
};

SearchThread bench_thread;  // its pawn table allocated in main
void* bench_pawn_block = nullptr;
HelperPool bench_helpers;

// One fixed-depth search from empty tables; returns its node count.
int64_t SearchOne(const Position& position, int depth, SearchStyle style, double* seconds) {
  ClearHashTable();
  ClearPawnTable(bench_thread.pawn_table);
  SearchLimits limits = {};
  limits.max_depth = depth;
  limits.style = style;
  limits.engine_side = position.white_to_move;
  // No poll may end the search or cut it short: the tree must be fixed.
  limits.poll_interval = 4000000000u;
  limits.poll_countdown = int64_t(1) << 62;
  // The root's stretch of keys is the root alone.
  uint64_t history[KEY_HISTORY_SIZE];
  history[position.repetition_start] = position.hash_key;
  const double start = SecondsNow();
  SearchResult result;
  {
    QuietOutput quiet;
    result = IterateWithHelpers(bench_helpers, bench_thread, position, history, limits, EngineObserver());
  }
  *seconds = SecondsNow() - start;
  return result.all_nodes;
}

void PrintEngineFigures(const EngineFigures& figures) {
  const char* name = figures.name.c_str();
  if (!figures.note.empty()) {
    std::printf("%s: start-up and memory %s\n", name, figures.note.c_str());
    return;
  }
  std::printf("%s start-up to banner: %.2f ms (median of %d runs, best %.2f ms)\n", name, figures.median_ms,
              figures.good_runs, figures.best_ms);
  std::printf("%s peak resident memory: %.1f MiB (%ld KiB)\n", name, double(figures.peak_kib) / 1024.0,
              figures.peak_kib);
  if (figures.search_peak_kib > 0)
    std::printf("%s peak resident memory after one search: %.1f MiB (%ld KiB)\n", name,
                double(figures.search_peak_kib) / 1024.0, figures.search_peak_kib);
  else std::printf("%s peak resident memory after one search: not measured (no move came)\n", name);
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: bench [--depth N] [--style classic|modern] [--threads N] [--engine PATH | --no-engine] "
      "[--runs N]\n");
  return 2;
}

bool ReadNumber(const char* text, int low, int high, int* value) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < low || n > high) return false;
  *value = int(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int depth = 0;  // the style's own by default
  SearchStyle style = SearchStyle::CLASSIC;
  int runs = kDefaultRuns;
  int threads = 1;
  std::string engine = DefaultEngine();
  bool measure_engine = true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--depth") == 0 && i + 1 < argc) {
      if (!ReadNumber(argv[++i], 1, MODERN_MAX_ITERATION_DEPTH, &depth)) return Usage();
    } else if (std::strcmp(arg, "--style") == 0 && i + 1 < argc) {
      const char* name = argv[++i];
      if (std::strcmp(name, "modern") == 0) style = SearchStyle::MODERN;
      else if (std::strcmp(name, "classic") != 0) return Usage();
    } else if (std::strcmp(arg, "--threads") == 0 && i + 1 < argc) {
      if (!ReadNumber(argv[++i], 1, MAX_SEARCH_HELPERS + 1, &threads)) return Usage();
    } else if (std::strcmp(arg, "--runs") == 0 && i + 1 < argc) {
      if (!ReadNumber(argv[++i], 1, 64, &runs)) return Usage();
    } else if (std::strcmp(arg, "--engine") == 0 && i + 1 < argc) {
      engine = argv[++i];
    } else if (std::strcmp(arg, "--no-engine") == 0) {
      measure_engine = false;
    } else {
      return Usage();
    }
  }
  if (depth == 0) depth = style == SearchStyle::MODERN ? kDefaultModernDepth : kDefaultDepth;
  if (style == SearchStyle::CLASSIC && depth > MAX_ITERATION_DEPTH) return Usage();
  EngineFigures engine_figures = {};
  if (measure_engine) engine_figures = MeasureEngine(engine, runs);

  InitTables();
  bench_thread.pawn_table =
      static_cast<PawnHashEntry*>(AllocateLargeBlock(PAWN_TABLE_BYTES, &bench_pawn_block));
  if (bench_thread.pawn_table == nullptr) {
    std::fprintf(stderr, "bench: not enough memory for the pawn table\n");
    return 1;
  }
  if (!SetSearchThreads(bench_helpers, threads)) {
    std::fprintf(stderr, "bench: cannot search on %d threads\n", threads);
    return 1;
  }
  std::printf("bench: %d positions, depth %d", kPositionCount, depth);
  if (style == SearchStyle::MODERN) std::printf(", modern style");
  if (threads > 1) std::printf(", %d threads", threads);
  std::printf("\n");
  int64_t total_nodes = 0;
  double total_seconds = 0;
  for (int i = 0; i < kPositionCount; ++i) {
    Position position;
    if (!ReadFen(kPositions[i].fen, position)) {
      std::fprintf(stderr, "bench: not a valid position: %s\n", kPositions[i].fen);
      return 1;
    }
    double seconds = 0;
    const int64_t nodes = SearchOne(position, depth, style, &seconds);
    total_nodes += nodes;
    total_seconds += seconds;
    std::printf("%2d %12lld nodes %10.0f nps  %s\n", i + 1, static_cast<long long>(nodes),
                seconds > 0 ? double(nodes) / seconds : 0.0, kPositions[i].source);
  }
  std::printf("total %lld nodes in %.3f s: %.0f nps\n", static_cast<long long>(total_nodes), total_seconds,
              total_seconds > 0 ? double(total_nodes) / total_seconds : 0.0);
  if (measure_engine) PrintEngineFigures(engine_figures);
  if (threads == 1) std::printf("signature %lld\n", static_cast<long long>(total_nodes));
  return 0;
}
