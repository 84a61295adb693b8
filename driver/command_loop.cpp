// The command loop: start-up, reading lines, the command table in its
// matching order, and the protocol replies of the simple commands.
#include "driver/command_loop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/new_game.h"
#include "driver/arguments.h"
#include "driver/clock.h"
#include "driver/diagnostics.h"
#include "driver/engine_state.h"
#include "driver/extended_protocol.h"
#include "driver/game_flow.h"
#include "driver/game_record.h"
#include "driver/log_files.h"
#include "driver/notation.h"
#include "driver/platform.h"
#include "driver/version.h"
#include "movegen/tables.h"

namespace {

const char* const VERSION = ENGINE_VERSION;

bool IsTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsWordSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool Is(const char* line, const char* word) { return strcmp(line, word) == 0; }
bool Begins(const char* line, const char* word, size_t n) { return strncmp(line, word, n) == 0; }

// "variant": the next blank-delimited word straight from standard input,
// at most 99 characters; the character that ends it is left for the next
// line, and so is the rest of a longer word.
void ReadVariant() {
  char word[100];
  int length = 0;
  int c = getchar();
  while (c != EOF && IsWordSpace(c)) c = getchar();
  while (c != EOF && !IsWordSpace(c) && length < int(sizeof word) - 1) {
    word[length++] = char(c);
    c = getchar();
  }
  if (c != EOF) ungetc(c, stdin);
  word[length] = '\0';
  if (!Is(word, "normal"))
    printf(extended_mode ? "Error: unsupported variant.\n" : "Error: unsupported variant.");
}

void AnnounceFeatures() {
  printf("feature colors=1 myname=\"TARN %s by Ostvar, Nl.\"", VERSION);
  printf(" time=1 pause=0 variants=\"normal\" sigint=0 sigterm=0");
  printf(" name=1 reuse=0 done=1");
}

Ending Level(const char* const* tokens, int count) {
  if (count >= 4) {
    time_left = SaturatedProduct(ReadNumber(tokens[2]), 6000);
    increment = ReadNumber(tokens[3]);
  }
  return Ending::RESUME;
}

// The last row: a move of the side to move, or not a command at all.
Ending GameMoveLine(const char* line) {
  const Move m = ParseMove(game_position, line);
  if (m == 0) {
    printf("Error (unknown command): %s\n", line);
    return Ending::RESUME;
  }
  if (!IsLegalMove(game_position, m)) {
    printf("Illegal move: %s\n", line);
    return Ending::RESUME;
  }
  if (PlayGameMove(m)) return Ending::NEXT;
  return force_mode ? Ending::NEXT : Ending::THINK;
}

const char* const IGNORED_LINES[] = {
    "accepted colors", "accepted time",  "accepted pause",    "accepted sigint", "accepted sigterm",
    "accepted name",   "accepted reuse", "accepted variants", "accepted done",
};

// Lines that do nothing. They end resume rather than next: an offer of a
// draw or a "post" arriving while the engine thinks must not drop its
// search, or it would never send its move.
const char* const QUIET_LINES[] = {"computer", "draw", "ics", "random", "post", "rejected"};

}  // namespace

void TrimLine(char* line) {
  size_t length = strlen(line);
  while (length > 0 && IsTrailingSpace(line[length - 1])) line[--length] = '\0';
}

int ReadCommandLine(char* line) {
  if (!fgets(line, LINE_BUFFER_SIZE, stdin)) {
    line[0] = '\0';
    return 0;
  }
  TrimLine(line);
  return 1;
}

Ending HandleLine(const char* line) {
  char storage[LINE_BUFFER_SIZE + 1];
  const char* tokens[MAX_TOKENS];
  const int count = SplitTokens(line, storage, sizeof storage, tokens, MAX_TOKENS);
  Ending extended;
  if (extended_mode && HandleExtendedLine(line, tokens, count, &extended)) return extended;

  if (Is(line, "xboard")) {
    xboard_mode = 1;
    return Ending::RESUME;
  }
  if (Is(line, "new")) {
    RestartLogFile();
    NewGame();
    StartGameRecord();
    return Ending::NEXT;
  }
  if (Is(line, "protover 2")) {
    AnnounceFeatures();
    return Ending::NEXT;
  }
  if (Is(line, "variant")) {
    ReadVariant();
    return Ending::NEXT;
  }
  if (Is(line, "quit")) {
    CloseLogFile();
    quit_requested = 1;
    return Ending::NEXT;
  }
  if (Is(line, "force")) {
    force_mode = 1;
    return Ending::NEXT;
  }
  if (Is(line, "white")) {
    force_mode = 1;
    if (!SetSideToMove(WHITE)) printf("Error (king in check): %s\n", line);
    engine_side = BLACK;
    return Ending::NEXT;
  }
  if (Is(line, "display")) {
    DrawBoard(game_position);
    return Ending::RESUME;
  }
  if (Is(line, "black")) {
    force_mode = 1;
    if (!SetSideToMove(BLACK)) printf("Error (king in check): %s\n", line);
    engine_side = WHITE;
    return Ending::NEXT;
  }
  if (Begins(line, "level", 5)) return Level(tokens, count);
  if (Begins(line, "time", 4)) {
    if (count >= 2) time_left = ReadNumber(tokens[1]);
    return Ending::RESUME;
  }
  if (Begins(line, "otim", 4)) return Ending::RESUME;
  if (Begins(line, "printmove", 9)) {
    if (count >= 2) PrintMoveWord(tokens[1]);
    return Ending::RESUME;
  }
  if (Begins(line, "tracepv", 7)) {
    TracePv(tokens + 1, count - 1);
    return Ending::RESUME;
  }
  if (Begins(line, "read", 4)) {
    return count >= 2 && ReadMoveFile(tokens[1]) ? Ending::NEXT : Ending::RESUME;
  }
  if (Begins(line, "testgame", 4)) {
    return count >= 2 && TestGame(tokens[1]) ? Ending::NEXT : Ending::RESUME;
  }
  if (Is(line, "go")) {
    engine_side = game_position.white_to_move ? WHITE : BLACK;
    force_mode = 0;
    return Ending::THINK;
  }
  if (Is(line, "hard")) {
    ponder_enabled = 1;
    return Ending::RESUME;
  }
  if (Is(line, "easy")) {
    ponder_enabled = 0;
    return Ending::RESUME;
  }
  if (Is(line, "loadhash")) {
    LoadHash();
    return Ending::NEXT;
  }
  if (Is(line, "dumphash")) {
    DumpHash();
    return Ending::NEXT;
  }
  if (Is(line, "eval")) {
    PrintEvaluation(game_position);
    return Ending::RESUME;
  }
  if (Is(line, "autodisplay")) {
    auto_display = 1 - auto_display;
    return Ending::RESUME;
  }
  for (const char* ignored : IGNORED_LINES) {
    if (Is(line, ignored)) return Ending::NEXT;
  }
  for (const char* quiet : QUIET_LINES) {
    if (Is(line, quiet)) return Ending::RESUME;
  }
  return GameMoveLine(line);
}

void FinishCommand(Ending ending) {
  switch (ending) {
    case Ending::NEXT:
      search_pending = 0;
      break;
    case Ending::RESUME:
      if (search_pending) EngineTurn();
      break;
    case Ending::THINK:
      EngineTurn();
      break;
  }
}

int CommandLoop() {
  char line[LINE_BUFFER_SIZE];
  for (;;) {
    if (quit_requested) break;
    // The extended protocol writes no prompt in xboard mode.
    if (!extended_mode || !xboard_mode) printf("\n> ");
    if (!ReadCommandLine(line)) {
      // End of input ends the engine as "quit" does.
      CloseLogFile();
      break;
    }
    const Ending ending = HandleLine(line);
    if (quit_requested) continue;
    if (extended_mode) {
      FinishExtendedCommand(ending);
    } else {
      FinishCommand(ending);
    }
  }
  CloseErrorFile();
  return 0;
}

int RunEngine() {
  OpenLogFiles();
  PlatformStartup();  // interrupt signal ignored, unbuffered standard input and output
  srand(unsigned(time(nullptr)));
  InitTablesAtStart();  // the hash tables are still zero: static storage
  time_left = 12000;
  increment = 0;
  NewGame();
  StartGameRecord();
  printf("\nTarn %s by Ostvar, Netherlands.", VERSION);
  return CommandLoop();
}
