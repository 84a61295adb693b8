// The fuzz targets' common ground: set-up, the reset between inputs, the
// checked command step and the feeding of standard input.
#include "tests/fuzz/fuzz_engine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "board/new_game.h"
#include "driver/clock.h"
#include "driver/command_loop.h"
#include "driver/engine_state.h"
#include "driver/extended_protocol.h"
#include "driver/game_record.h"
#include "driver/log_files.h"
#include "driver/notation.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "search/search_state.h"
#include "search/statistics.h"
#include "tests/fuzz/table_writes.h"

namespace {

// In memory where there is a memory file system: "dumphash" writes 64 MiB.
char work_directory[] = "/dev/shm/tarn_fuzz_XXXXXX";
char work_directory_fallback[] = "/tmp/tarn_fuzz_XXXXXX";
const char* work_path = nullptr;
bool set_up = false;

// Files an input leaves behind; "hash" stays, since the hash file target
// keeps its genuine file there.
const char* const WORK_FILES[] = {"log.txt", "error.txt", "game", "input"};

void RemoveWorkDirectory() {
  CloseLogFile();
  CloseErrorFile();
  if (!work_path || chdir(work_path) != 0) return;
  for (const char* name : WORK_FILES) remove(name);
  remove("hash");
  if (chdir("/") == 0) rmdir(work_path);
}

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

int CountOf(const Position& p, int piece) {
  int n = 0;
  for (int square = 0; square < 64; ++square) n += p.board[square] == piece;
  return n;
}

bool SameGame(const Position& a, const Position& b) {
  return a.hash_key == b.hash_key && a.white_to_move == b.white_to_move &&
         memcmp(a.board, b.board, sizeof a.board) == 0;
}

// The engine's own move: game_position must be `before` with one move of
// its legal list made.
void CheckEngineMove(const Position& before) {
  Move moves[256];
  const Move* const end = GenerateLegalMoves(before, moves);
  for (const Move* it = moves; it != end; ++it) {
    Position after = before;
    MakeMove(after, *it);
    if (SameGame(after, game_position)) return;
  }
  Fail("the engine played a move that is not legal");
}

}  // namespace

void FuzzSetUp() {
  if (set_up) return;
  set_up = true;
  work_path = mkdtemp(work_directory);
  if (!work_path) work_path = mkdtemp(work_directory_fallback);
  if (!work_path || chdir(work_path) != 0) Fail("no working directory");
  atexit(RemoveWorkDirectory);
  if (!freopen("/dev/null", "w", stdout)) Fail("no /dev/null");
  setbuf(stdout, nullptr);
  InitTables();
}

void ResetEngine() {
  FuzzSetUp();
  CloseLogFile();
  CloseErrorFile();
  for (const char* name : WORK_FILES) remove(name);
  OpenLogFiles();

  ClearWrittenEntries();
  NewGame();
  StartGameRecord();
  time_left = 12000;
  increment = 0;
  xboard_mode = 0;
  ponder_enabled = 0;
  auto_display = 0;
  search_pending = 0;
  quit_requested = 0;
  search_depth_limit = FUZZ_SEARCH_DEPTH;
  ResetExtendedState();

  search_start_ms = 0;
  soft_limit = 0;
  hard_limit = 0;
  poll_interval = 100000;
  poll_countdown = 0;
  nps_estimate = 1000;
  nps_sum = 0;
  nps_samples = 0;

  abort_search = 0;
  input_pending = 0;
  ponder_search = 0;
  ponder_move = 0;
  last_score = 0;
  root_score = 0;
  root_move_done = 0;
  iteration_depth = 0;
  branch_factor = 0;
  search_nodes = 0;
}

void FeedStandardInput(const uint8_t* data, size_t size) {
  WriteFile("input", data, size);
  if (!freopen("input", "r", stdin)) Fail("cannot read the input file");
  setbuf(stdin, nullptr);  // unbuffered, as the engine has it
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* file = fopen(name, "wb");
  if (!file) Fail("cannot write a file");
  if (size > 0 && fwrite(data, 1, size, file) != size) Fail("short write");
  fclose(file);
}

void CheckGame() {
  const Position& p = game_position;
  if (CountOf(p, KING) != 1 || CountOf(p, -KING) != 1) Fail("a king is missing");
  if (p.board[p.white_king] != KING || p.board[p.black_king] != -KING) Fail("king squares");
  if (MoverInCheck(p)) Fail("the side not to move is in check");
}

void Command(const char* line) {
  const Ending ending = HandleLine(line);
  CheckGame();
  if (quit_requested) return;
  const Position before = game_position;
  const int ply = game_ply;
  if (extended_mode) {
    FinishExtendedCommand(ending);
  } else {
    FinishCommand(ending);
  }
  if (game_ply == ply + 1) CheckEngineMove(before);
  CheckGame();
}

int PlayLegalMove(unsigned index) {
  Move moves[256];
  const Move* const end = GenerateLegalMoves(game_position, moves);
  if (end == moves) return 0;
  char text[8];
  Command(CoordinateText(moves[index % unsigned(end - moves)], text));
  return 1;
}
