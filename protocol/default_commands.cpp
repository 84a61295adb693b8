// The default mode's command table and its handlers. A line is compared
// with the rows in their order and the first that matches handles it; an
// exact row takes only the whole line, a prefix row every line that begins
// with its first letters (so "timeout" is taken as "time" and any line
// beginning with "test" as "testgame"). A line that no row takes is read as
// a move. The table's ending says what becomes of a search that the line
// interrupted: next drops it, resume thinks on, think starts the engine's
// turn; a handler that could not do its work ("read" of a file that does
// not open) ends resume instead.
#include "protocol/default_commands.h"

#include <cstdio>
#include <cstring>

#include "game/board_display.h"
#include "game/clock.h"
#include "game/diagnostics.h"
#include "game/engine_state.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "protocol/command_table.h"
#include "protocol/version.h"

namespace {

// The six blanks of the C locale: they end the word of "variant".
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// "variant": the next blank-delimited word straight from standard input,
// at most 99 characters; the character that ends it is left for the next
// line, and so is the rest of a longer word.
bool Variant(Engine&, const CommandLine&) {
  char word[100];
  int length = 0;
  int c = getchar();
  while (c != EOF && IsBlank(c)) c = getchar();
  while (c != EOF && !IsBlank(c) && length < int(sizeof word) - 1) {
    word[length++] = char(c);
    c = getchar();
  }
  if (c != EOF) ungetc(c, stdin);
  word[length] = '\0';
  if (std::strcmp(word, "normal") != 0) printf("Error: unsupported variant.");
  return true;
}

bool Xboard(Engine& engine, const CommandLine&) {
  engine.output.front_end = 1;
  return true;
}

bool New(Engine& engine, const CommandLine&) {
  RestartLogFile(engine.output.files);
  NewGame(engine.game);
  return true;
}

bool Protover(Engine&, const CommandLine&) {
  printf("feature colors=1 myname=\"TARN %s by Ostvar, Nl.\"", ENGINE_VERSION);
  printf(" time=1 pause=0 variants=\"normal\" sigint=0 sigterm=0");
  printf(" name=1 reuse=0 done=1");
  return true;
}

bool Quit(Engine& engine, const CommandLine&) {
  CloseLogFile(engine.output.files);
  engine.quit_requested = 1;
  return true;
}

bool Force(Engine& engine, const CommandLine&) {
  engine.game.force_mode = 1;
  return true;
}

// "white" and "black": force mode, the side to move, the engine on the other.
bool SideToMove(Game& game, const CommandLine& c, int white) {
  game.force_mode = 1;
  if (!SetSideToMove(game, white)) printf("Error (king in check): %s\n", c.text);
  game.engine_side = white ? BLACK : WHITE;
  return true;
}
bool White(Engine& engine, const CommandLine& c) { return SideToMove(engine.game, c, WHITE); }
bool Black(Engine& engine, const CommandLine& c) { return SideToMove(engine.game, c, BLACK); }

bool Display(Engine& engine, const CommandLine&) {
  DrawBoard(engine.game.position);
  return true;
}

// "level moves base inc": base in whole minutes, inc in seconds; the moves
// are not counted. Nothing changes when a token is missing.
bool Level(Engine& engine, const CommandLine& c) {
  if (c.count >= 4) {
    engine.clock.time_left = SaturatedProduct(ReadNumber(c.tokens[2]), 6000);
    engine.clock.increment = ReadNumber(c.tokens[3]);
  }
  return true;
}

bool Time(Engine& engine, const CommandLine& c) {
  if (c.count >= 2) engine.clock.time_left = ReadNumber(c.tokens[1]);
  return true;
}

bool Nothing(Engine&, const CommandLine&) { return true; }

bool PrintMove(Engine& engine, const CommandLine& c) {
  if (c.count >= 2) PrintMoveWord(*engine.output.voice.voice, c.tokens[1]);
  return true;
}

bool TraceLine(Engine& engine, const CommandLine& c) {
  TracePv(engine.game, c.tokens + 1, c.count - 1);
  return true;
}

bool Read(Engine& engine, const CommandLine& c) {
  return c.count >= 2 && ReadMoveFile(engine.game, engine.output, c.tokens[1]);
}
bool Test(Engine& engine, const CommandLine& c) {
  return c.count >= 2 && TestGame(engine.search, engine.clock, engine.game, engine.output, c.tokens[1]);
}

bool Go(Engine& engine, const CommandLine&) {
  Game& game = engine.game;
  game.engine_side = game.position.white_to_move ? WHITE : BLACK;
  game.force_mode = 0;
  return true;
}

bool Hard(Engine& engine, const CommandLine&) {
  engine.game.modes.ponder_enabled = 1;
  return true;
}

bool Easy(Engine& engine, const CommandLine&) {
  engine.game.modes.ponder_enabled = 0;
  return true;
}

bool LoadHashCommand(Engine& engine, const CommandLine&) {
  LoadHash(*engine.output.voice.voice);
  return true;
}

bool DumpHashCommand(Engine& engine, const CommandLine&) {
  DumpHash(*engine.output.voice.voice);
  return true;
}

bool Evaluation(Engine& engine, const CommandLine&) {
  PrintEvaluation(engine.game);
  return true;
}

bool AutoDisplay(Engine& engine, const CommandLine&) {
  engine.game.modes.auto_display = 1 - engine.game.modes.auto_display;
  return true;
}

struct DefaultRow {
  const char* word;
  Match match;
  int length;  // letters compared by a prefix row
  Ending ends;
  bool (*handler)(Engine&, const CommandLine&);  // false: it could not work, ends resume
};

using M = Match;
using E = Ending;

// Lines that only inform the engine end resume rather than next: an offer
// of a draw or a "post" arriving while the engine thinks must not drop its
// search, or it would never send its move.
const DefaultRow DEFAULT_TABLE[] = {
    // word               match   length  ends       handler
    {"xboard", M::EXACT, 0, E::RESUME, Xboard},
    {"new", M::EXACT, 0, E::NEXT, New},
    {"protover 2", M::EXACT, 0, E::NEXT, Protover},
    {"variant", M::EXACT, 0, E::NEXT, Variant},
    {"quit", M::EXACT, 0, E::NEXT, Quit},
    {"force", M::EXACT, 0, E::NEXT, Force},
    {"white", M::EXACT, 0, E::NEXT, White},
    {"display", M::EXACT, 0, E::RESUME, Display},
    {"black", M::EXACT, 0, E::NEXT, Black},
    {"level", M::PREFIX, 5, E::RESUME, Level},
    {"time", M::PREFIX, 4, E::RESUME, Time},
    {"otim", M::PREFIX, 4, E::RESUME, Nothing},
    {"printmove", M::PREFIX, 9, E::RESUME, PrintMove},
    {"tracepv", M::PREFIX, 7, E::RESUME, TraceLine},
    {"read", M::PREFIX, 4, E::NEXT, Read},
    {"testgame", M::PREFIX, 4, E::NEXT, Test},
    {"go", M::EXACT, 0, E::THINK, Go},
    {"hard", M::EXACT, 0, E::RESUME, Hard},
    {"easy", M::EXACT, 0, E::RESUME, Easy},
    {"loadhash", M::EXACT, 0, E::NEXT, LoadHashCommand},
    {"dumphash", M::EXACT, 0, E::NEXT, DumpHashCommand},
    {"eval", M::EXACT, 0, E::RESUME, Evaluation},
    {"autodisplay", M::EXACT, 0, E::RESUME, AutoDisplay},
    {"accepted colors", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted time", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted pause", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted sigint", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted sigterm", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted name", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted reuse", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted variants", M::EXACT, 0, E::NEXT, Nothing},
    {"accepted done", M::EXACT, 0, E::NEXT, Nothing},
    {"computer", M::EXACT, 0, E::RESUME, Nothing},
    {"draw", M::EXACT, 0, E::RESUME, Nothing},
    {"ics", M::EXACT, 0, E::RESUME, Nothing},
    {"random", M::EXACT, 0, E::RESUME, Nothing},
    {"post", M::EXACT, 0, E::RESUME, Nothing},
    {"rejected", M::EXACT, 0, E::RESUME, Nothing},
};

// Any other line: a move of the side to move, or not a command at all.
Ending GameMoveLine(Game& game, EngineOutput& output, const char* line) {
  const Move m = ParseMove(game.position, line);
  if (m == 0) {
    printf("Error (unknown command): %s\n", line);
    return Ending::RESUME;
  }
  if (!IsLegalMove(game.position, m)) {
    printf("Illegal move: %s\n", line);
    return Ending::RESUME;
  }
  if (PlayGameMove(game, output, m)) return Ending::NEXT;
  return game.force_mode ? Ending::NEXT : Ending::THINK;
}

}  // namespace

Ending HandleLine(Engine& engine, const char* line) {
  const SplitLine split(line);
  for (const DefaultRow& row : DEFAULT_TABLE) {
    if (!Matches(line, split.command, row.word, row.match, row.length)) continue;
    return row.handler(engine, split.command) ? row.ends : Ending::RESUME;
  }
  return GameMoveLine(engine.game, engine.output, line);
}
