// Diagnostic commands: display, eval, printmove, tracepv, read, testgame,
// loadhash and dumphash.
#include "driver/diagnostics.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/make_move.h"
#include "board/new_game.h"
#include "driver/arguments.h"
#include "driver/clock.h"
#include "driver/engine_state.h"
#include "driver/game_flow.h"
#include "driver/notation.h"
#include "driver/platform.h"
#include "search/hash_table.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/statistics.h"

namespace {

void WriteBorder() {
  printf(" ");
  for (int i = 0; i < 8; ++i) printf("+--");
  printf("+\n");
}

// One line of a move file: at most 99 characters, one trailing newline
// removed. Returns false at the end of the file.
bool ReadFileLine(FILE* file, char* line, int size) {
  if (!fgets(line, size, file)) return false;
  const size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
  return true;
}

// Opens a move file for reading, or returns nullptr. A name that opens but
// cannot be read (a directory, on Linux) counts as not found, as it does on
// Windows, where such a name does not open at all.
FILE* OpenMoveFile(const char* name) {
  FILE* file = fopen(name, "r");
  if (!file) return nullptr;
  const int first = getc(file);
  if (first == EOF && ferror(file)) {
    fclose(file);
    return nullptr;
  }
  if (first != EOF) ungetc(first, file);
  return file;
}

// A quotient that reads 0 when there is nothing to divide by.
double Ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

}  // namespace

void DrawBoard(const Position& p) {
  static const char letters[] = " pBNRQK";
  printf("   a  b  c  d  e  f  g  h\n");
  for (int rank = 7; rank >= 0; --rank) {
    WriteBorder();
    printf("%c", '1' + rank);
    for (int file = 0; file < 8; ++file) {
      const int piece = p.board[rank * 8 + file];
      const int code = piece < 0 ? -piece : piece;
      printf("|%c%c", piece < 0 ? '*' : ' ', code <= KING ? letters[code] : '?');
    }
    printf("|%c\n", '1' + rank);
  }
  WriteBorder();
  printf("   a  b  c  d  e  f  g  h\n");
}

void PrintEvaluation(Position& p) {
  int score = p.Evaluate(-INFINITE_SCORE, INFINITE_SCORE);
  if (!p.white_to_move) score = -score;
  printf("Evaluation of current positon: %0.2f\n", score / 100.0);
}

void PrintMoveWord(const char* number) {
  char text[8];
  printf("%s\n", MoveText(Move(ReadNumber(number)), text));
}

void TracePv(const char* const* moves, int count) {
  Position copy = game_position;
  for (int i = 0; i < count; ++i) {
    const Move m = ParseMove(copy, moves[i]);
    if (m == 0 || !IsLegalMove(copy, m)) {
      printf("Invalid move: %s\n", moves[i]);
      return;
    }
    MakeMove(copy, m);
  }
}

int ReadMoveFile(const char* name) {
  FILE* file = OpenMoveFile(name);
  if (!file) {
    printf("file not found\n");
    return 0;
  }
  force_mode = 1;
  char line[100];
  while (ReadFileLine(file, line, sizeof line)) {
    const Move m = ParseMove(game_position, line);
    if (m == 0 || !IsLegalMove(game_position, m)) {
      printf("Illegal move: %s\n", line);
      break;
    }
    PlayGameMove(m);
  }
  fclose(file);
  return 1;
}

int TestGame(const char* name) {
  FILE* file = OpenMoveFile(name);
  if (!file) {
    printf("file not found\n");
    return 0;
  }
  NewGame();
  int64_t nodes = 0, quiet = 0, leaves = 0;
  int64_t highs = 0, highs_first = 0, highs_hash = 0, highs_null = 0;
  double factor_sum = 0;
  int factor_count = 0;
  const double cpu_start = CpuSeconds();

  int tested = 0;
  char line[100];
  while (ReadFileLine(file, line, sizeof line)) {
    const Move m = ParseMove(game_position, line);
    if (m == 0 || !IsLegalMove(game_position, m)) {
      printf("Illegal move: %s\n", line);
      break;
    }
    if (tested) {
      // Each tested search runs under the limits the engine would use for
      // this move; the clock is not charged afterwards.
      StartClock();
      const Move best = Iterate(game_position, 0, search_depth_limit);
      if (best != m) {
        printf("Difference found: %s\n", line);
        break;
      }
      nodes += search_nodes;
      quiet += quiesce_nodes;
      leaves += leaf_nodes;
      highs += fail_high;
      highs_first += fail_high_first;
      highs_hash += fail_high_hash;
      highs_null += fail_high_null;
      if (branch_factor < 20.0) {
        factor_sum += branch_factor;
        ++factor_count;
      }
    }
    PlayGameMove(m);
    tested = 1 - tested;
  }
  fclose(file);

  const double n = double(nodes), l = double(leaves), q = double(quiet), f = double(highs);
  printf("NPS=%d, cpu time used: %.2f\n", int(nps_estimate), CpuSeconds() - cpu_start);
  printf("Total: %" PRId64
         " nodes, leaf nodes %.2lf%%, real quiet nodes: %.2lf%%, nodes/leaf: %.2lf\n",
         nodes, Ratio(100 * l, n), Ratio(100 * (q - l), n), Ratio(q, l));
  printf("Fail high nodes: %.2lf%%, of which first %.2lf%%, hash %.2lf%%, null %.2lf%%\n",
         Ratio(100 * f, n), Ratio(100 * double(highs_first), f), Ratio(100 * double(highs_hash), f),
         Ratio(100 * double(highs_null), f));
  printf("Average branch factor: %.2lf\n", Ratio(factor_sum, factor_count));
  return 1;
}

void LoadHash() { LoadHashFile("hash"); }

void DumpHash() {
  if (!DumpHashFile("hash")) printf("Could not write the hash file: hash\n");
}
