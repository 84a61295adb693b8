// Diagnostic commands: display, eval, printmove, tracepv, read, testgame,
// loadhash and dumphash.
#include "game/diagnostics.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/make_move.h"
#include "game/arguments.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_voice.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/hash_file.h"
#include "game/notation.h"
#include "platform/platform.h"
#include "search/hash_table.h"
#include "search/statistics.h"

namespace {

constexpr int FILE_LINE_SIZE = 100;  // a move file's line: 99 characters

// A move file open for reading, with the number of lines it held when it
// was opened (-1 when that is not known). Only those are read: "read" or
// "testgame" of "log.txt" would otherwise meet the moves the command
// itself appends to the log and, on a game that comes back to where it
// began, never end. (Counting lines rather than bytes keeps this right
// under the Windows text mode, whose file offsets are not counts of the
// characters read.) When it could not be opened, file is nullptr and
// refusal says why.
struct MoveFile {
  FILE* file = nullptr;
  long lines = -1;
  FileRefusal refusal = FileRefusal::NONE;
};

// One line of a move file: at most 99 characters, one trailing newline
// removed. Returns false at the end of the file.
bool ReadFileLine(MoveFile& in, char* line) {
  if (in.lines == 0) return false;
  if (!fgets(line, FILE_LINE_SIZE, in.file)) return false;
  if (in.lines > 0) --in.lines;
  const size_t length = strlen(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = '\0';
  return true;
}

// Opens a move file for reading. Only a regular file opens: a folder, a
// FIFO or a device is refused at once. One that opens but cannot be read
// counts as not found too.
MoveFile OpenMoveFile(const char* name) {
  MoveFile in;
  in.file = OpenRegularFile(name, "r", &in.refusal);
  if (!in.file) return in;
  long size = -1;
  if (fseek(in.file, 0, SEEK_END) == 0) size = ftell(in.file);
  bool readable = true;
  if (size > 0 && fseek(in.file, 0, SEEK_SET) == 0) {
    // The lines of the file as it is now; its size bounds the count should
    // the file grow meanwhile.
    char line[FILE_LINE_SIZE];
    long lines = 0, characters = 0;
    while (characters < size && fgets(line, sizeof line, in.file)) {
      ++lines;
      const long length = long(strlen(line));
      characters += length > 0 ? length : 1;
    }
    readable = !ferror(in.file);
    if (fseek(in.file, 0, SEEK_SET) == 0) in.lines = lines;
  } else {
    fseek(in.file, 0, SEEK_SET);
    clearerr(in.file);
    const int first = getc(in.file);
    readable = !(first == EOF && ferror(in.file));
    if (first != EOF) ungetc(first, in.file);
  }
  clearerr(in.file);
  if (!readable) {
    fclose(in.file);
    in.file = nullptr;
    in.refusal = FileRefusal::CANNOT_OPEN;
  }
  return in;
}

// The modern mode's voice follows the default answer to a file that is no
// regular file with the cause, which the default answer does not tell.
const char* Cause(const EngineVoice& voice, bool not_regular) {
  return voice.files.names_not_regular && not_regular ? " (not a regular file)" : "";
}

// What "loadhash" and "dumphash" answer when the file was not read or
// written (nullptr: the command cannot end so; DONE answers nothing).
struct HashFileReply {
  HashFileResult result;
  const char* load;
  const char* dump;
};
const HashFileReply HASH_FILE_REPLIES[] = {
    {HashFileResult::CANNOT_OPEN, "File not found: hash", "Could not write the hash file: hash"},
    {HashFileResult::NOT_REGULAR, "File not found: hash", "Could not write the hash file: hash"},
    {HashFileResult::WRONG_SIZE, "Error (hash file is not the size of the table): loadhash", nullptr},
    {HashFileResult::NOT_DEFAULT_SIZE, "Error (hash table is not the default size): loadhash",
     "Error (hash table is not the default size): dumphash"},
    {HashFileResult::NOT_WRITTEN, nullptr, "Could not write the hash file: hash"},
};

void AnswerHashFile(const EngineVoice& voice, HashFileResult result, bool load) {
  for (const HashFileReply& reply : HASH_FILE_REPLIES) {
    const char* text = load ? reply.load : reply.dump;
    if (reply.result != result || !text) continue;
    printf("%s%s\n", text, Cause(voice, result == HashFileResult::NOT_REGULAR));
  }
}

// A quotient that reads 0 when there is nothing to divide by.
double Ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

}  // namespace

void PrintEvaluation(const Game& game) {
  const Position& p = game.position;
  int score = p.Evaluate(game.engine_side, -INFINITE_SCORE, INFINITE_SCORE);
  if (!p.white_to_move) score = -score;
  printf("Evaluation of current positon: %0.2f\n", score / 100.0);
}

void PrintMoveWord(const EngineVoice& voice, const char* number) {
  char text[8];
  printf("%s\n", ProtocolMoveText(voice, Move(ReadNumber(number)), text));
}

void TracePv(const Game& game, const char* const* moves, int count) {
  Position copy = game.position;
  for (int i = 0; i < count; ++i) {
    const Move m = ParseMove(copy, moves[i]);
    if (m == 0 || !IsLegalMove(copy, m)) {
      printf("Invalid move: %s\n", moves[i]);
      return;
    }
    MakeMoveUnrecorded(copy, m);
  }
}

int ReadMoveFile(Game& game, EngineOutput& output, const char* name) {
  MoveFile file = OpenMoveFile(name);
  if (!file.file) {
    printf("file not found%s\n", Cause(*output.voice.voice, file.refusal == FileRefusal::NOT_REGULAR));
    return 0;
  }
  game.force_mode = 1;
  char line[FILE_LINE_SIZE];
  while (ReadFileLine(file, line)) {
    const Move m = ParseMove(game.position, line);
    if (m == 0 || !IsLegalMove(game.position, m)) {
      printf("Illegal move: %s\n", line);
      break;
    }
    PlayGameMove(game, output, m);
  }
  fclose(file.file);
  return 1;
}

int TestGame(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output, const char* name) {
  MoveFile file = OpenMoveFile(name);
  if (!file.file) {
    printf("file not found%s\n", Cause(*output.voice.voice, file.refusal == FileRefusal::NOT_REGULAR));
    return 0;
  }
  NewGame(game);
  int64_t nodes = 0, quiet = 0, leaves = 0;
  int64_t highs = 0, highs_first = 0, highs_hash = 0, highs_null = 0;
  double factor_sum = 0;
  int factor_count = 0;
  const double cpu_start = CpuSeconds();

  int tested = 0;
  char line[FILE_LINE_SIZE];
  while (ReadFileLine(file, line)) {
    const Move m = ParseMove(game.position, line);
    if (m == 0 || !IsLegalMove(game.position, m)) {
      printf("Illegal move: %s\n", line);
      break;
    }
    if (tested) {
      // Each tested search runs under the limits the engine would use for
      // this move; the clock is not charged afterwards.
      StartClock(clock, game.ply, output.front_end);
      const SearchResult searched = EngineSearch(searches, clock, game.position,
                                                 ClockLimits(clock, game, 0, game.modes.search_depth_limit));
      if (searched.best_move != m) {
        printf("Difference found: %s\n", line);
        break;
      }
      const SearchCounters& counted = searched.counters;
      nodes += counted.search_nodes;
      quiet += counted.quiesce_nodes;
      leaves += counted.leaf_nodes;
      highs += counted.fail_high;
      highs_first += counted.fail_high_first;
      highs_hash += counted.fail_high_hash;
      highs_null += counted.fail_high_null;
      if (searched.branch_factor < 20.0) {
        factor_sum += searched.branch_factor;
        ++factor_count;
      }
    }
    PlayGameMove(game, output, m);
    tested = 1 - tested;
  }
  fclose(file.file);

  const double n = double(nodes), l = double(leaves), q = double(quiet), f = double(highs);
  printf("NPS=%d, cpu time used: %.2f\n", int(clock.speed.nps), CpuSeconds() - cpu_start);
  printf("Total: %" PRId64 " nodes, leaf nodes %.2lf%%, real quiet nodes: %.2lf%%, nodes/leaf: %.2lf\n",
         nodes, Ratio(100 * l, n), Ratio(100 * (q - l), n), Ratio(q, l));
  printf("Fail high nodes: %.2lf%%, of which first %.2lf%%, hash %.2lf%%, null %.2lf%%\n", Ratio(100 * f, n),
         Ratio(100 * double(highs_first), f), Ratio(100 * double(highs_hash), f),
         Ratio(100 * double(highs_null), f));
  printf("Average branch factor: %.2lf\n", Ratio(factor_sum, factor_count));
  return 1;
}

// In the modern mode a file of another size than the table's is refused;
// the default mode reads a short or long file as far as it goes.
void LoadHash(const EngineVoice& voice) {
  AnswerHashFile(voice, LoadHashFile("hash", voice.files.hash_size_exact), true);
}

void DumpHash(const EngineVoice& voice) { AnswerHashFile(voice, DumpHashFile("hash"), false); }
