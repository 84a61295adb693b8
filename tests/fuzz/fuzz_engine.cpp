// The fuzz targets' common ground: set-up, the reset between inputs, the
// checked command step and the feeding of standard input.
#include "tests/fuzz/fuzz_engine.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/tables.h"
#include "protocol/command_loop.h"
#include "protocol/default_commands.h"
#include "protocol/input_queue.h"
#include "protocol/modern_session.h"
#include "protocol/uci_commands.h"
#include "search/statistics.h"
#include "tests/fuzz/input_limits.h"
#include "tests/fuzz/table_writes.h"

namespace {

// In memory where there is a memory file system: "dumphash" writes 64 MiB.
// The folder's name holds the process number, so that a later run can
// remove the folders of runs that ended without cleaning up (a crash, a
// killed worker).
const char* const WORK_PARENTS[] = {"/dev/shm", "/tmp"};
// FuzzSetUp builds the folder's path here, with mkdtemp filling in the last six letters, and
// RemoveWorkDirectory reads it again at exit. The path is absolute, so it still names the folder
// after a chdir.
char work_path[64];
bool set_up = false;

// Files an input leaves behind; "hash" stays, since the hash file target
// keeps its genuine file there.
const char* const WORK_FILES[] = {"log.txt", "error.txt", "game", "input"};
// The files target's genuine hash file, and the name it has while a short
// one is loaded.
const char* const HASH_FILES[] = {"hash", "hash_whole"};

// Room for the longest case: a parent of 8 characters, a slash, a directory entry of up to 255,
// then "/hash_whole" with 11 and the terminator make 276.
constexpr size_t PATH_SIZE = 320;

// folder/name in path; false when it does not fit, so that a cut name never
// stands for another file.
bool JoinPath(char (&path)[PATH_SIZE], const char* folder, const char* name) {
  const int length = snprintf(path, sizeof path, "%s/%s", folder, name);
  // snprintf returns the length the whole text needs without its terminator, so a result equal to
  // the buffer size already means a cut name.
  return length > 0 && size_t(length) < sizeof path;
}

// Removes the files the targets make in `folder`, then the folder itself.
void RemoveFolder(const char* folder) {
  char path[PATH_SIZE];
  for (const char* name : WORK_FILES) {
    if (JoinPath(path, folder, name)) remove(path);
  }
  for (const char* name : HASH_FILES) {
    if (JoinPath(path, folder, name)) remove(path);
  }
  // rmdir removes only an empty folder, so one that holds a file outside the two lists stays.
  rmdir(folder);
}

// The engine every fuzz run feeds, reset before each run, and its queue of
// input lines (empty: a modern target hands its lines over one by one).
Engine engine;
InputQueue input;
// The target feeds the modern mode's lines (ResetExtendedEngine).
bool modern_lines = false;

void RemoveWorkDirectory() {
  CloseLogFile(engine.output.files);
  CloseErrorFile(engine.output.files);
  // The process must leave the folder before removing it; when that fails, nothing is removed.
  // This runs through atexit, which abort() skips, so after a failed check the folder waits for a
  // later run's RemoveStaleFolders.
  if (chdir("/") == 0) RemoveFolder(work_path);
}

// The folders of targets whose process no longer exists.
void RemoveStaleFolders(const char* parent) {
  DIR* dir = opendir(parent);
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    long pid = 0;
    int length = 0;
    // Neither the starred field nor %n counts as a conversion, so a match returns 1.
    // "tarn_fuzz_123_abcDEF" gives pid 123 and length 20, where the name must end. If the suffix
    // does not match, length stays 0 and the test for the terminator rejects the name. A pid of 0
    // or below is refused because kill() would take it for a process group.
    if (sscanf(entry->d_name, "tarn_fuzz_%ld_%*6[A-Za-z0-9]%n", &pid, &length) != 1 ||
        entry->d_name[length] != '\0' || pid <= 0)
      continue;
    // Signal 0 sends nothing and only asks whether the process exists. A live process of another
    // user gives EPERM, so only ESRCH lets the folder go.
    if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    char folder[PATH_SIZE];
    if (JoinPath(folder, parent, entry->d_name)) RemoveFolder(folder);
  }
  closedir(dir);
}

// Reports on stderr, because FuzzSetUp sends stdout to /dev/null. The abort is what makes a fuzzer
// record the input as a crash.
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

// The engine's own move: the game's position must be `before` with one
// move of its legal list made.
void CheckEngineMove(const Game& game, const Position& before) {
  Move moves[256];
  const Move* const end = GenerateLegalMoves(before, moves);
  for (const Move* it = moves; it != end; ++it) {
    // Each candidate is made on a fresh copy, so no move has to be taken back; one match is
    // enough.
    Position after = before;
    MakeMoveUnrecorded(after, *it);
    if (SameGame(after, game.position)) return;
  }
  Fail("the engine played a move that is not legal");
}

}  // namespace

void FuzzSetUp() {
  if (set_up) return;
  set_up = true;
  bool made = false;
  for (const char* parent : WORK_PARENTS) {
    RemoveStaleFolders(parent);
    // Written anew for each parent, since mkdtemp changes the template in place. The process
    // number is what RemoveStaleFolders reads in a later run.
    snprintf(work_path, sizeof work_path, "%s/tarn_fuzz_%ld_XXXXXX", parent, long(getpid()));
    if (mkdtemp(work_path)) {
      made = true;
      break;
    }
  }
  // The targets' files are opened and removed by bare name, so all of that depends on this being
  // the current folder.
  if (!made || chdir(work_path) != 0) Fail("no working directory");
  atexit(RemoveWorkDirectory);
  if (!freopen("/dev/null", "w", stdout)) Fail("no /dev/null");
  // Fully buffered: what the engine says goes nowhere, and unbuffered it
  // would cost a system call per line.
  static char stdout_buffer[1 << 16];
  // The buffer is static because stdout goes on using it until the process ends. The call must
  // follow freopen and come before the first output.
  setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
  InitTables();
}

Engine& FuzzedEngine() { return engine; }

void ResetEngine() {
  FuzzSetUp();
  CloseLogFile(engine.output.files);
  CloseErrorFile(engine.output.files);
  // These are relative names, so FuzzSetUp must have changed the folder first. The logs are closed
  // before their files go, and OpenLogFiles then starts new ones.
  for (const char* name : WORK_FILES) remove(name);
  OpenLogFiles(engine.output.files);

  ClearWrittenEntries(engine.search.thread->pawn_table);
  // Forgets the hash file copies, so that a dump kept in memory by one input cannot answer a load
  // in the next.
  StartInputLimits();
  NewGame(engine.game);
  engine.clock.time_left = 12000;
  engine.clock.increment = 0;
  engine.output.front_end = 0;
  engine.game.modes.ponder_enabled = 0;
  engine.game.modes.auto_display = 0;
  engine.game.modes.search_pending = 0;
  engine.quit_requested = 0;
  engine.input = &input;
  engine.game.modes.search_depth_limit = FUZZ_SEARCH_DEPTH;
  ResetModernSession(engine, modern_lines);
  ResetUci(engine);

  engine.clock.search_start_ms = 0;
  engine.clock.soft_limit = 0;
  engine.clock.hard_limit = 0;
  engine.clock.poll_interval = 100000;
  engine.clock.poll_countdown = 0;
  engine.clock.speed = SpeedEstimate();
  ResetEngineSearch(engine.search);
}

void ResetExtendedEngine() {
  // Set before ResetEngine, which hands it to ResetModernSession; Command() also chooses its path
  // by it.
  modern_lines = true;
  ResetEngine();
  // Must come after ResetEngine, which sets FUZZ_SEARCH_DEPTH.
  engine.game.modes.search_depth_limit = 2;
  FeedStandardInput(nullptr, 0);
}

void EndInput() {
  CloseLogFile(engine.output.files);
  CloseErrorFile(engine.output.files);
}

void FeedStandardInput(const uint8_t* data, size_t size) {
  // The bytes go through a file so that reading them ends in a true end of file. Call this after
  // ResetEngine, which enters the working folder and removes the previous "input".
  WriteFile("input", data, size);
  if (!freopen("input", "r", stdin)) Fail("cannot read the input file");
  setbuf(stdin, nullptr);  // unbuffered, as the engine has it
}

void WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* file = fopen(name, "wb");
  if (!file) Fail("cannot write a file");
  // With size 0 the file is left empty and data is not touched, so it may be null, as
  // ResetExtendedEngine passes it.
  if (size > 0 && fwrite(data, 1, size, file) != size) Fail("short write");
  fclose(file);
}

void CheckGame() {
  const Position& p = engine.game.position;
  if (CountOf(p, KING) != 1 || CountOf(p, -KING) != 1) Fail("a king is missing");
  // With exactly one king a side already established, a king on the stored square proves that
  // square right.
  if (p.board[p.white_king] != KING || p.board[p.black_king] != -KING) Fail("king squares");
  if (MoverInCheck(p)) Fail("the side not to move is in check");
}

void Command(const char* line) { Command(line, nullptr); }

void Command(const char* line, void (*after_line)()) {
  if (modern_lines) {
    Next next = HandleModernLine(engine, line);
    CheckGame();
    // Runs before the quit test, so the caller's check also happens for a line that ends the
    // session.
    if (after_line) after_line();
    if (engine.quit_requested) return;
    // Taken after the line is handled, so a typed move is already in it and only the engine's
    // answer can follow. If a typed move brings ply to 1 and the engine replies, ply becomes 2 and
    // the reply is looked up among the legal moves of this copy.
    const Position before = engine.game.position;
    const int ply = engine.game.ply;
    next = FinishModernLine(engine, next);
    if (engine.game.ply == ply + 1) CheckEngineMove(engine.game, before);
    while (next != Next::INPUT) next = FinishModernLine(engine, next);
    // The loop above stops once next is INPUT without passing that value on; this call does.
    FinishModernLine(engine, Next::INPUT);
    CheckGame();
    return;
  }
  // The classic path has the same two halves: the ending HandleLine returns tells FinishCommand
  // what is left to do.
  const Ending ending = HandleLine(engine, line);
  CheckGame();
  if (after_line) after_line();
  if (engine.quit_requested) return;
  const Position before = engine.game.position;
  const int ply = engine.game.ply;
  FinishCommand(engine, ending);
  if (engine.game.ply == ply + 1) CheckEngineMove(engine.game, before);
  CheckGame();
}

void CheckConsistent(const Position& p) {
  // Rebuilt from the board alone: the first index is 1 for white and 0 for black, the second the
  // piece kind. Kind 0 would be an empty square, which the loop skips, so that slot holds all
  // pieces of the side.
  Bitboard sets[2][7] = {};
  int material[2] = {0, 0}, counts[2] = {0, 0}, kings[2] = {-1, -1};
  static const int kValues[7] = {0, 100, 300, 300, 500, 900, 0};
  for (int square = 0; square < 64; ++square) {
    const int code = p.board[square];
    // Must come first, since the code's magnitude indexes arrays of seven.
    if (code < -KING || code > KING) Fail("a board code out of range");
    if (!code) continue;
    const int side = code > 0, kind = code > 0 ? code : -code;
    sets[side][kind] |= Bitboard(1) << square;
    sets[side][0] |= Bitboard(1) << square;
    material[side] += kValues[kind];
    // Pawns and kings are left out, so a side in the starting position counts 7 pieces, with 3900
    // of material.
    counts[side] += kind != PAWN && kind != KING;
    if (kind == KING) kings[side] = square;
  }
  const bool sets_agree = p.white_pawns == sets[1][PAWN] && p.white_bishops == sets[1][BISHOP] &&
                          p.white_knights == sets[1][KNIGHT] && p.white_rooks == sets[1][ROOK] &&
                          p.white_queens == sets[1][QUEEN] && p.black_pawns == sets[0][PAWN] &&
                          p.black_bishops == sets[0][BISHOP] && p.black_knights == sets[0][KNIGHT] &&
                          p.black_rooks == sets[0][ROOK] && p.black_queens == sets[0][QUEEN] &&
                          p.white_pieces == sets[1][0] && p.black_pieces == sets[0][0] &&
                          p.occupied == (sets[0][0] | sets[1][0]) &&
                          p.white_bishops_queens == (sets[1][BISHOP] | sets[1][QUEEN]) &&
                          p.black_bishops_queens == (sets[0][BISHOP] | sets[0][QUEEN]) &&
                          p.white_rooks_queens == (sets[1][ROOK] | sets[1][QUEEN]) &&
                          p.black_rooks_queens == (sets[0][ROOK] | sets[0][QUEEN]);
  if (!sets_agree) Fail("piece sets disagree with the board");
  if (p.white_king != kings[1] || p.black_king != kings[0]) Fail("king squares disagree with the board");
  if (p.white_material != material[1] || p.black_material != material[0] ||
      p.white_count_pieces != counts[1] || p.black_count_pieces != counts[0])
    Fail("material disagrees with the board");
  // p is const, so the line words are rebuilt on a copy and compared array by array.
  Position lines = p;
  SetLineOccupancy(lines);
  if (memcmp(lines.diag_a1_occ, p.diag_a1_occ, sizeof p.diag_a1_occ) != 0 ||
      memcmp(lines.diag_h1_occ, p.diag_h1_occ, sizeof p.diag_h1_occ) != 0 ||
      memcmp(lines.diag_file_occ, p.diag_file_occ, sizeof p.diag_file_occ) != 0 ||
      memcmp(lines.diag_rank_occ, p.diag_rank_occ, sizeof p.diag_rank_occ) != 0)
    Fail("line words disagree with the board");
  if (p.hash_key != ComputeHashKey(p) || p.pawn_hash_key != ComputePawnKey(p))
    Fail("keys disagree with the board");
  // Each right is an implication: a right that is set needs its king and rook at home, while a
  // cleared one demands nothing. Squares count from a1 as 0, so e1 is 4 and e8 is 60.
  const bool rights_sound = (!p.WhiteOO || (p.board[4] == KING && p.board[7] == ROOK)) &&
                            (!p.WhiteOOO || (p.board[4] == KING && p.board[0] == ROOK)) &&
                            (!p.blackOO || (p.board[60] == -KING && p.board[63] == -ROOK)) &&
                            (!p.blackOOO || (p.board[60] == -KING && p.board[56] == -ROOK));
  if (!rights_sound) Fail("a castling right without king and rook at home");
  // Either both fields say there is no target, a negative square and an empty set, or the set
  // holds exactly the square's bit: e3 is square 20, so only bit 20.
  if ((p.enpassant_square < 0) != (p.enpassant_bitboard == 0) ||
      (p.enpassant_square >= 0 && p.enpassant_bitboard != Bitboard(1) << p.enpassant_square))
    Fail("en-passant fields disagree");
  // The stretch is half open and holds at least one key; its end may equal KEY_HISTORY_SIZE.
  if (p.repetition_start < 0 || p.repetition_start >= p.repetition_end || p.repetition_end > KEY_HISTORY_SIZE)
    Fail("repetition stretch out of bounds");
}

bool SamePosition(const Position& a, const uint64_t* a_keys, int a_count, const Position& b,
                  const uint64_t* b_keys, int b_count) {
  // The counts are compared before the keys, so the last memcmp stays within both copies. The
  // stretches are compared by content, so their places in the key history may differ.
  return memcmp(a.board, b.board, sizeof a.board) == 0 && a.occupied == b.occupied &&
         a.white_pieces == b.white_pieces && a.black_pieces == b.black_pieces &&
         a.white_king == b.white_king && a.black_king == b.black_king &&
         a.enpassant_square == b.enpassant_square && a.enpassant_bitboard == b.enpassant_bitboard &&
         a.white_material == b.white_material && a.black_material == b.black_material &&
         a.WhiteOO == b.WhiteOO && a.WhiteOOO == b.WhiteOOO && a.blackOO == b.blackOO &&
         a.blackOOO == b.blackOOO && a.untouched_squares == b.untouched_squares && a.hash_key == b.hash_key &&
         a.pawn_hash_key == b.pawn_hash_key && a.white_to_move == b.white_to_move &&
         a.repeated == b.repeated && a_count == b_count &&
         memcmp(a_keys, b_keys, sizeof(uint64_t) * a_count) == 0;
}

int PlayLegalMove(unsigned index) {
  Move moves[256];
  const Move* const end = GenerateLegalMoves(engine.game.position, moves);
  // Mate and stalemate leave no moves, and the modulo below would then divide by zero.
  if (end == moves) return 0;
  char text[8];
  // Any index is valid: 45 with 20 legal moves picks the move at 5. Going through Command() puts
  // the move through the engine's own reading of typed lines and the checks after it.
  Command(CoordinateText(moves[index % unsigned(end - moves)], text));
  return 1;
}
