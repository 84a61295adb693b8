// The modern mode's xboard command table and its handlers. A line's first
// word picks the row (whole words only: "timeout" is no "time"); the row
// says what the command does in each state of the engine:
//   TAKE  handled at once; a running search goes on after it
//   STOP  a running search ends first (its move is dropped), then the
//         line is handled
//   WAIT  left waiting until a running search has ended by itself: a
//         "ping" while the engine is on move is answered after its move
//   SKIP  taken without effect
// A line no row names is a move, or an unknown command.
#include "protocol/xboard_commands.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/board_display.h"
#include "game/clock.h"
#include "game/diagnostics.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "game/search_threads.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "protocol/input_queue.h"
#include "protocol/settings.h"
#include "protocol/uci_commands.h"
#include "protocol/version.h"
#include "search/thinking_line.h"

namespace {

int Clamp(int64_t value, int64_t low, int64_t high) {
  return int(value < low ? low : value > high ? high : value);
}

// The text after the command word, its leading blanks skipped.
const char* Argument(const char* line, const char* word) {
  const char* at = line;
  while (*at == ' ' || *at == '\t') ++at;
  at += std::strlen(word);
  while (*at == ' ' || *at == '\t') ++at;
  return at;
}

// --- The protocol's set-up ------------------------------------------------

Next Xboard(Engine& engine, const CommandLine&) {
  // The prompt before this line still stands; no prompt follows.
  if (!engine.session.prompt_hidden) printf("\n");
  // Front ends ask for thinking lines with "post".
  if (!engine.output.front_end) engine.session.post_thinking = 0;
  engine.output.front_end = 1;
  engine.session.prompt_hidden = 1;
  return Next::INPUT;
}

Next Protover(Engine& engine, const CommandLine&) {
  // After a prompt the announcement starts a line of its own.
  if (!engine.session.prompt_hidden) printf("\n");
  printf("feature done=0\n");
  printf("feature myname=\"TARN %s by Ostvar, Nl.\" variants=\"normal\" colors=0 reuse=1 time=1",
         ENGINE_VERSION);
  printf(" ping=1 setboard=1 analyze=1 playother=1 pause=1 memory=1 smp=1 name=1 sigint=0 sigterm=0\n");
  AnnounceOptions(engine.settings, OFFERED_XBOARD);
  // The front end waits for done=1 before it starts a game and a clock:
  // the tables are brought in before it.
  WarmUpTables(engine.search);
  printf("feature done=1\n");
  return Next::INPUT;
}

Next Nothing(Engine&, const CommandLine&) { return Next::INPUT; }

Next New(Engine& engine, const CommandLine&) {
  StartNewGame(engine);
  return Next::INPUT;
}

Next Variant(Engine&, const CommandLine& c) {
  if (c.count >= 2 && std::strcmp(c.tokens[1], "normal") != 0) {
    printf("Error (unsupported variant): %s\n", c.text);
  }
  return Next::INPUT;
}

Next Quit(Engine& engine, const CommandLine&) {
  CloseLogFile(engine.output.files);
  engine.quit_requested = 1;
  return Next::INPUT;
}

// --- Who plays ------------------------------------------------------------

Next Force(Engine& engine, const CommandLine&) {
  engine.game.force_mode = 1;
  return Next::INPUT;
}

// "white" and "black": force mode, that side on move, the engine playing
// the other. A side already on move changes nothing of the position.
Next SideToMove(Game& game, const CommandLine& c, int white) {
  game.force_mode = 1;
  if (!SetSideToMove(game, white)) printf("Error (king in check): %s\n", c.text);
  game.engine_side = white ? BLACK : WHITE;
  return Next::INPUT;
}
Next White(Engine& engine, const CommandLine& c) { return SideToMove(engine.game, c, WHITE); }
Next Black(Engine& engine, const CommandLine& c) { return SideToMove(engine.game, c, BLACK); }

// There is no position to play on after a refused "setboard".
bool NoPosition(const Engine& engine, const CommandLine& c) {
  if (!engine.session.position_refused) return false;
  printf("Error (no position): %s\n", c.text);
  return true;
}

Next Go(Engine& engine, const CommandLine& c) {
  if (NoPosition(engine, c)) return Next::INPUT;
  Game& game = engine.game;
  game.engine_side = game.position.white_to_move ? WHITE : BLACK;
  game.force_mode = 0;
  return Next::THINK;
}

// The engine plays the side not on move and ponders while it waits.
Next PlayOther(Engine& engine, const CommandLine& c) {
  if (NoPosition(engine, c)) return Next::INPUT;
  Game& game = engine.game;
  game.engine_side = game.position.white_to_move ? BLACK : WHITE;
  game.force_mode = 0;
  engine.search.ponder_move = 0;
  return Next::PONDER;
}

Next Result(Engine& engine, const CommandLine&) {
  // The game is over, whatever the board says.
  engine.game.force_mode = 1;
  return Next::INPUT;
}

Next Draw(Engine& engine, const CommandLine&) {
  if (EngineAcceptsDraw(engine)) printf("offer draw\n");
  return Next::INPUT;
}

// --- The clock --------------------------------------------------------------

// "m" or "m:ss", in centiseconds.
int BaseCentiseconds(const char* text) {
  int64_t total = int64_t(ReadNumber(text)) * 6000;
  const char* colon = std::strchr(text, ':');
  if (colon) total += int64_t(ReadNumber(colon + 1)) * 100;
  return Clamp(total, INT_MIN, INT_MAX);
}

// Seconds with an optional fraction ("12", "0.1", "2.25"), in centiseconds;
// digits beyond the hundredths are dropped.
int64_t FractionalCentiseconds(const char* text) {
  const char* at = text;
  while (*at == ' ' || *at == '\t') ++at;
  const bool negative = *at == '-';
  int64_t total = int64_t(ReadNumber(at)) * 100;
  if (total < 0) total = -total;
  const char* point = std::strchr(at, '.');
  if (point) {
    int scale = 10;
    for (const char* digit = point + 1; *digit >= '0' && *digit <= '9' && scale > 0; ++digit, scale /= 10) {
      total += (*digit - '0') * scale;
    }
  }
  return negative ? -total : total;
}

// "level moves base inc": the base as minutes or minutes:seconds, the
// increment in seconds with a fraction.
Next Level(Engine& engine, const CommandLine& c) {
  if (c.count < 4) return Next::INPUT;
  engine.xboard.level_moves = ReadNumber(c.tokens[1]) > 0 ? ReadNumber(c.tokens[1]) : 0;
  engine.xboard.level_base = BaseCentiseconds(c.tokens[2]);
  engine.clock.time_left = engine.xboard.level_base;
  const int64_t inc = FractionalCentiseconds(c.tokens[3]);
  engine.clock.increment = Clamp(inc / 100, INT_MIN, INT_MAX);
  engine.clock.increment_fraction = int(inc % 100);
  engine.clock.move_time_limit = 0;
  return Next::INPUT;
}

// "st seconds", with a fraction ("st 0.3"): that time for every move. Less
// than a hundredth, "st 0" included, is the shortest the clock gives.
Next Seconds(Engine& engine, const CommandLine& c) {
  if (c.count < 2) return Next::INPUT;
  const int64_t centiseconds = FractionalCentiseconds(c.tokens[1]);
  engine.clock.move_time_limit = Clamp(centiseconds > 0 ? centiseconds : 1, 1, INT_MAX);
  return Next::INPUT;
}

Next Depth(Engine& engine, const CommandLine& c) {
  if (c.count < 2) return Next::INPUT;
  if (engine.xboard.depth_before_sd < 0) engine.xboard.depth_before_sd = engine.game.modes.search_depth_limit;
  engine.game.modes.search_depth_limit = Clamp(ReadNumber(c.tokens[1]), 1, engine.xboard.depth_before_sd);
  return Next::INPUT;
}

Next Time(Engine& engine, const CommandLine& c) {
  if (c.count >= 2) engine.clock.time_left = ReadNumber(c.tokens[1]);
  return Next::INPUT;
}

// "pause": the search stops where it is, without using the processor, until
// the next line; "resume" goes on, and the time paused is not charged. Any
// other line ends the pause as well and is then handled as usual.
Next Pause(Engine& engine, const CommandLine&) {
  if (engine.session.search_state == SearchState::IDLE) return Next::INPUT;
  const long paused_at = WallClockMs();
  HoldHelpers(engine.search.helpers, true);
  WaitForInput(engine);
  HoldHelpers(engine.search.helpers, false);
  char line[MODERN_LINE_SIZE];
  if (PeekLine(*engine.input, line) && std::strcmp(line, "resume") == 0) DropLine(*engine.input);
  // Differences of 32-bit readings, as every reading of the clock is taken.
  const int32_t paused = int32_t(uint32_t(WallClockMs()) - uint32_t(paused_at));
  engine.clock.search_start_ms = long(int32_t(uint32_t(engine.clock.search_start_ms) + uint32_t(paused)));
  engine.clock.thinking_start_ms = long(int32_t(uint32_t(engine.clock.thinking_start_ms) + uint32_t(paused)));
  SearchLimits& limits = RunningLimits(engine.search);
  limits.start_ms = long(int32_t(uint32_t(limits.start_ms) + uint32_t(paused)));
  return Next::INPUT;
}

// --- Pings and questions -------------------------------------------------------

Next Ping(Engine&, const CommandLine& c) {
  if (c.count < 2) {
    printf("Error (no number): ping\n");
  } else {
    printf("pong %d\n", ReadNumber(c.tokens[1]));
  }
  return Next::INPUT;
}

Next Hint(Engine& engine, const CommandLine&) {
  const Move m = engine.session.position_refused ? 0 : ExpectedReply(engine.game, engine.search.ponder_move);
  char text[8];
  if (m != 0) printf("Hint: %s\n", ProtocolMoveText(*engine.output.voice.voice, m, text));
  return Next::INPUT;
}

// No opening book: the answer is the empty line that ends it.
Next Book(Engine&, const CommandLine&) {
  printf("\n");
  return Next::INPUT;
}

// "." during a search: "stat01: time nodes ply mvleft mvtot mvname".
Next Status(Engine& engine, const CommandLine&) {
  const SearchThread& search = *engine.search.thread;
  const int total = CountLegalMoves(search.positions[0]);
  const int left = total > search.root_moves_searched ? total - search.root_moves_searched : 0;
  char text[8] = "";
  if (search.current_move[0] != 0) ProtocolMoveText(*engine.output.voice.voice, search.current_move[0], text);
  printf("stat01: %ld %lld %d %d %d%s%s\n", ThinkingTime(engine.clock),
         (long long)EngineSearchNodes(engine.search), search.iteration_depth, left, total, text[0] ? " " : "",
         text);
  return Next::INPUT;
}

Next MoveNow(Engine& engine, const CommandLine&) {
  RequestMoveNow(engine);
  return Next::INPUT;
}

// --- Positions --------------------------------------------------------------

Next SetBoard(Engine& engine, const CommandLine& c) {
  const char* fen = Argument(c.text, "setboard");
  if (!SetUpPosition(engine.game, fen)) {
    // The position refused is named: a front end that sets up an empty
    // board on purpose (to stop another engine's analysis) can tell its
    // own request from an error.
    printf("tellusererror Illegal position: %s\n", fen);
    engine.session.position_refused = 1;
    return Next::INPUT;
  }
  engine.session.position_refused = 0;
  engine.search.ponder_move = 0;
  RestartLogFile(engine.output.files);
  return Next::INPUT;
}

Next TakeBack(Engine& engine, const CommandLine& c, int plies) {
  if (NoPosition(engine, c)) return Next::INPUT;
  Game& game = engine.game;
  int ended = 0, force_before = game.force_mode;
  if (TakeBackMoves(game, engine.output.files, plies, &ended, &force_before) == 0) {
    printf("Error (no move to take back): %s\n", c.text);
    return Next::INPUT;
  }
  // "remove" goes on playing the same colour, also when the moves taken
  // back had ended the game; "undo" comes in force mode.
  if (ended && plies == 2) game.force_mode = force_before;
  engine.search.ponder_move = 0;
  return Next::INPUT;
}
Next Undo(Engine& engine, const CommandLine& c) { return TakeBack(engine, c, 1); }
Next Remove(Engine& engine, const CommandLine& c) { return TakeBack(engine, c, 2); }

Next Analyze(Engine& engine, const CommandLine&) {
  StartAnalysis(engine);
  return Next::INPUT;
}

Next Exit(Engine& engine, const CommandLine&) {
  engine.game.modes.analyze_mode = 0;
  return Next::INPUT;
}

// --- Settings -----------------------------------------------------------------

Next Hard(Engine& engine, const CommandLine&) {
  engine.game.modes.ponder_enabled = 1;
  return Next::INPUT;
}

Next Easy(Engine& engine, const CommandLine&) {
  engine.game.modes.ponder_enabled = 0;
  if (engine.session.search_state == SearchState::PONDERING) StopSearch(engine);
  return Next::INPUT;
}

// "ponder on" / "ponder off", as some front ends say "hard" and "easy".
Next PonderSetting(Engine& engine, const CommandLine& c) {
  if (c.count >= 2 && std::strcmp(c.tokens[1], "off") == 0) return Easy(engine, c);
  if (c.count >= 2 && std::strcmp(c.tokens[1], "on") == 0) return Hard(engine, c);
  printf("Error (on or off): %s\n", c.text);
  return Next::INPUT;
}

Next Post(Engine& engine, const CommandLine&) {
  engine.session.post_thinking = 1;
  return Next::INPUT;
}

Next NoPost(Engine& engine, const CommandLine&) {
  engine.session.post_thinking = 0;
  return Next::INPUT;
}

// "memory N": the hash tables together in at most N MB.
Next Memory(Engine&, const CommandLine& c) {
  if (c.count < 2 || ReadNumber(c.tokens[1]) < 1) {
    printf("Error (memory in MB): %s\n", c.text);
    return Next::INPUT;
  }
  if (!SizeTablesForMemory(ReadNumber(c.tokens[1]))) printf("Error (not enough memory): %s\n", c.text);
  return Next::INPUT;
}

// "cores N": the searches on N threads, as many as there are processors at
// most.
Next Cores(Engine& engine, const CommandLine& c) {
  if (c.count < 2 || ReadNumber(c.tokens[1]) < 1) {
    printf("Error (cores: a number of 1 or more): %s\n", c.text);
    return Next::INPUT;
  }
  const int processors = ProcessorCount();
  const int cores = ReadNumber(c.tokens[1]);
  if (!SetThreadCount(engine, cores < processors ? cores : processors))
    printf("Error (no threads to be had): %s\n", c.text);
  return Next::INPUT;
}

// "option NAME=VALUE", the name as the feature announced it.
Next Option(Engine& engine, const CommandLine& c) {
  char name[MODERN_LINE_SIZE];
  std::snprintf(name, sizeof name, "%s", Argument(c.text, "option"));
  char* equals = std::strchr(name, '=');
  const char* value = "";
  if (equals) {
    *equals = '\0';
    value = equals + 1;
  }
  const EngineOption* option = FindOption(name, OFFERED_XBOARD);
  if (!option) {
    printf("Error (unknown option): %s\n", name);
    return Next::INPUT;
  }
  switch (SetOption(engine, *option, value)) {
    case SetResult::DONE:
      break;
    case SetResult::BAD_VALUE:
      printf("Error (bad value for %s): %s\n", option->name, value);
      break;
    case SetResult::FAILED:
      printf("Error (could not set %s): %s\n", option->name, value);
      break;
  }
  return Next::INPUT;
}

// --- The engine's own commands ---------------------------------------------------

Next Display(Engine& engine, const CommandLine&) {
  DrawBoard(engine.game.position);
  return Next::INPUT;
}

Next Evaluation(Engine& engine, const CommandLine&) {
  PrintEvaluation(engine.game);
  return Next::INPUT;
}

Next PrintMove(Engine& engine, const CommandLine& c) {
  if (c.count >= 2) PrintMoveWord(*engine.output.voice.voice, c.tokens[1]);
  return Next::INPUT;
}

Next TraceLine(Engine& engine, const CommandLine& c) {
  TracePv(engine.game, c.tokens + 1, c.count - 1);
  return Next::INPUT;
}

Next Read(Engine& engine, const CommandLine& c) {
  if (c.count >= 2) ReadMoveFile(engine.game, engine.output, c.tokens[1]);
  return Next::INPUT;
}

Next Test(Engine& engine, const CommandLine& c) {
  if (c.count >= 2) TestGame(engine.search, engine.clock, engine.game, engine.output, c.tokens[1]);
  return Next::INPUT;
}

Next LoadHashCommand(Engine& engine, const CommandLine&) {
  LoadHash(*engine.output.voice.voice);
  return Next::INPUT;
}

Next DumpHashCommand(Engine& engine, const CommandLine&) {
  DumpHash(*engine.output.voice.voice);
  return Next::INPUT;
}

Next AutoDisplay(Engine& engine, const CommandLine&) {
  engine.game.modes.auto_display = 1 - engine.game.modes.auto_display;
  return Next::INPUT;
}

// --- Moves --------------------------------------------------------------------

// A move of the side to move, or not a command at all.
Next MoveLine(Engine& engine, const CommandLine& c) {
  Game& game = engine.game;
  const Move m = ParseMove(game.position, c.text);
  if (m == 0) {
    printf("Error (unknown command): %s\n", c.text);
    return Next::INPUT;
  }
  if (engine.session.position_refused || !IsLegalMove(game.position, m)) {
    printf("Illegal move: %s\n", c.text);
    return Next::INPUT;
  }
  if (PlayGameMove(game, engine.output, m)) return Next::INPUT;
  return game.force_mode ? Next::INPUT : Next::THINK;
}

// Only a move that will be played ends a running search; anything else is
// answered while it goes on.
bool MoveStops(const Engine& engine, const CommandLine& c) {
  if (engine.session.position_refused) return false;
  const Move m = ParseMove(engine.game.position, c.text);
  return m != 0 && IsLegalMove(engine.game.position, m);
}

constexpr Effect T = Effect::TAKE, S = Effect::STOP, W = Effect::WAIT, K = Effect::SKIP;

}  // namespace

const ModernRow XBOARD_TABLE[] = {
    // word        idle thinking pondering analysing  handler
    {"xboard", T, T, T, T, Xboard, nullptr},
    {"uci", T, S, S, S, Uci, nullptr},
    {"protover", T, T, T, T, Protover, nullptr},
    {"accepted", T, T, T, T, Nothing, nullptr},
    {"rejected", T, T, T, T, Nothing, nullptr},
    {"new", T, S, S, S, New, nullptr},
    {"variant", T, S, S, S, Variant, nullptr},
    {"quit", T, S, S, S, Quit, nullptr},
    {"force", T, S, S, T, Force, nullptr},
    {"white", T, S, S, S, White, nullptr},
    {"black", T, S, S, S, Black, nullptr},
    {"go", T, K, S, S, Go, nullptr},
    {"playother", T, S, S, S, PlayOther, nullptr},
    {"level", T, T, T, T, Level, nullptr},
    {"st", T, T, T, T, Seconds, nullptr},
    {"sd", T, T, T, T, Depth, nullptr},
    {"time", T, T, T, T, Time, nullptr},
    {"otim", T, T, T, T, Nothing, nullptr},
    {"pause", T, T, T, T, Pause, nullptr},
    {"resume", K, K, K, K, Nothing, nullptr},
    {"ping", T, W, T, T, Ping, nullptr},
    {"draw", T, T, T, K, Draw, nullptr},
    {"result", T, S, S, S, Result, nullptr},
    {"setboard", T, S, S, S, SetBoard, nullptr},
    {"hint", T, T, T, T, Hint, nullptr},
    {"bk", T, T, T, T, Book, nullptr},
    {"undo", T, S, S, S, Undo, nullptr},
    {"remove", T, S, S, S, Remove, nullptr},
    {"hard", T, T, T, T, Hard, nullptr},
    {"easy", T, T, T, T, Easy, nullptr},
    {"ponder", T, T, T, T, PonderSetting, nullptr},
    {"post", T, T, T, T, Post, nullptr},
    {"nopost", T, T, T, T, NoPost, nullptr},
    {"analyze", T, S, S, K, Analyze, nullptr},
    {"exit", K, K, K, S, Exit, nullptr},
    {".", K, T, T, T, Status, nullptr},
    {"?", K, T, K, K, MoveNow, nullptr},
    {"memory", T, W, S, S, Memory, nullptr},
    {"option", T, W, S, S, Option, nullptr},
    {"computer", T, T, T, T, Nothing, nullptr},
    {"name", T, T, T, T, Nothing, nullptr},
    {"rating", T, T, T, T, Nothing, nullptr},
    {"ics", T, T, T, T, Nothing, nullptr},
    {"random", T, T, T, T, Nothing, nullptr},
    {"cores", T, W, S, S, Cores, nullptr},
    {"display", T, T, T, T, Display, nullptr},
    {"eval", T, T, T, T, Evaluation, nullptr},
    {"printmove", T, T, T, T, PrintMove, nullptr},
    {"tracepv", T, W, T, T, TraceLine, nullptr},
    {"autodisplay", T, T, T, T, AutoDisplay, nullptr},
    {"read", T, S, S, S, Read, nullptr},
    {"testgame", T, S, S, S, Test, nullptr},
    {"loadhash", T, S, S, S, LoadHashCommand, nullptr},
    {"dumphash", T, S, S, S, DumpHashCommand, nullptr},
    {nullptr, T, S, S, S, MoveLine, MoveStops},
};

namespace {

// xboard hears of a line once, after "post": the end of an iteration repeats
// it, unless the last line shown was a fail-high its re-search refuted.
// Mates in moves, castling as the king's move, moves only.
void XboardThinking(const EngineOutput& output, const ThinkingReport& report) {
  Engine& engine = ListeningEngine(output);
  // Lines searched only for a playing level's choice are not shown.
  if (!engine.session.post_thinking || report.multipv > 1) return;
  if (report.event == ThinkingEvent::ITERATION_END && !engine.xboard.fail_high_shown) return;
  engine.xboard.fail_high_shown = report.event == ThinkingEvent::FAIL_HIGH;
  const ThinkingStyle style = {1, 1, 1};
  char line[THINKING_LINE_SIZE];
  printf("%s\n", FormatThinkingLine(report, style, ThinkingTime(engine.clock), line));
}

const EngineVoice XBOARD_VOICE = {XboardThinking, nullptr,        ModernPollOf,
                                  XboardError,    CoordinateText, ModernLinesNoticed,
                                  MODERN_CLAIMS,  MODERN_FILES};

}  // namespace

const Protocol XBOARD_PROTOCOL = {XBOARD_TABLE,
                                  false,
                                  XboardTurn,
                                  &XBOARD_VOICE,
                                  "Error (line longer than %d bytes): the line is refused whole\n",
                                  nullptr};

void NewXboardGame(Engine& engine) {
  engine.xboard.fail_high_shown = false;
  if (engine.xboard.depth_before_sd >= 0)
    engine.game.modes.search_depth_limit = engine.xboard.depth_before_sd;
  engine.xboard.depth_before_sd = -1;
  engine.clock.time_left = engine.xboard.level_base;
}

void StartXboardClock(Engine& engine) {
  ClockInput input;
  input.time_ms = int64_t(engine.clock.time_left) * 10;
  input.inc_ms = (int64_t(engine.clock.increment) * 100 + engine.clock.increment_fraction) * 10;
  // The engine's moves so far in the session: its moves of the game, the
  // first of them the one it makes now.
  input.moves_to_go = engine.xboard.level_moves > 0
                          ? engine.xboard.level_moves - (engine.game.ply / 2) % engine.xboard.level_moves
                          : 0;
  input.overhead_ms = engine.settings.move_overhead_ms;
  input.movetime_ms = int64_t(engine.clock.move_time_limit) * 10;
  StartPlannedClock(engine.clock, PlanMove(input));
  if (!engine.output.front_end) printf("Start clock at %0.2f\n", engine.clock.time_left / 100.0);
}

void ResetXboardCommands(Engine& engine) {
  NewXboardGame(engine);
  engine.xboard.level_base = 12000;
  engine.xboard.level_moves = 0;
  engine.clock.time_left = engine.xboard.level_base;
}
