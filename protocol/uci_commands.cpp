// The UCI protocol: its command table and handlers, the search of a "go"
// with its limits, the "info" lines and "bestmove". A line's first word
// that names a command picks its row; words before it that name none are
// passed over, as the protocol asks, and named in an "info string".
//   TAKE  handled at once; a running search goes on after it
//   STOP  a running search ends (and answers "bestmove"), then the line is
//         handled
//   WAIT  left waiting until a running search has ended
//   SKIP  taken without effect
// A search started by "go ponder" or "go infinite" never ends by itself:
// when it has searched all it can, it waits for "stop" or "ponderhit".
#include "protocol/uci_commands.h"

#include <cctype>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/make_move.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_tables.h"
#include "game/game_flow.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "protocol/settings.h"
#include "protocol/version.h"
#include "search/hash_table.h"

namespace {

// What a "go" asked for.
struct GoRequest {
  int64_t time_ms[2];  // by colour: BLACK, WHITE; -1 when not given
  int64_t inc_ms[2];
  int moves_to_go;
  int depth;
  int mate;
  int64_t nodes;
  int64_t movetime_ms;
  bool infinite;
  bool ponder;
  int searchmove_count;
  Move searchmoves[LEGAL_LIST_SIZE];
};

Next UciTurn(Engine& engine, const GoRequest& g);

void InfoString(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InfoString(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  printf("info string %s\n", text);
}

bool SameWord(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

// The tokens from..to joined by single blanks into out.
void Join(const CommandLine& c, int from, int to, char* out, size_t size) {
  size_t length = 0;
  out[0] = '\0';
  for (int i = from; i < to; ++i) {
    const int written = snprintf(out + length, size - length, "%s%s", i > from ? " " : "", c.tokens[i]);
    if (written < 0 || size_t(written) >= size - length) break;
    length += size_t(written);
  }
}

// A whole number within [low, high]; false, with a message, otherwise.
bool ReadBounded(const char* name, const char* text, int64_t low, int64_t high, int64_t* value) {
  char* end = nullptr;
  const long long number = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || number < low || number > high) {
    InfoString("go %s: not a number from %" PRId64 " to %" PRId64 ": %s", name, low, high, text);
    return false;
  }
  *value = number;
  return true;
}

// --- Set-up and settings ------------------------------------------------------

Next IsReady(Engine& engine, const CommandLine&) {
  // A front end waits for readyok before its first "go": the tables are
  // brought in before it (at once when they are in already).
  WarmUpTables(engine.search);
  printf("readyok\n");
  return Next::INPUT;
}

Next Debug(Engine& engine, const CommandLine& c) {
  if (c.count >= 2 && SameWord(c.tokens[1], "on")) engine.uci.debug_on = 1;
  else if (c.count >= 2 && SameWord(c.tokens[1], "off")) engine.uci.debug_on = 0;
  else InfoString("debug takes on or off");
  return Next::INPUT;
}

Next Nothing(Engine&, const CommandLine&) { return Next::INPUT; }

// "setoption name <id> [value <x>]", the name of several words and taken
// in any letter case.
Next SetOptionCommand(Engine& engine, const CommandLine& c) {
  int name_at = -1, value_at = c.count;
  for (int i = 1; i < c.count; ++i) {
    if (name_at < 0 && SameWord(c.tokens[i], "name")) name_at = i + 1;
    else if (name_at >= 0 && SameWord(c.tokens[i], "value")) {
      value_at = i;
      break;
    }
  }
  if (name_at < 0 || name_at >= value_at) {
    InfoString("setoption needs: name <option> [value <value>]");
    return Next::INPUT;
  }
  char name[256], value[256];
  Join(c, name_at, value_at, name, sizeof name);
  Join(c, value_at + 1, c.count, value, sizeof value);
  const EngineOption* option = FindOption(name, OFFERED_UCI);
  if (!option) {
    InfoString("Unknown option: %s", name);
    return Next::INPUT;
  }
  switch (SetOption(engine, *option, value)) {
    case SetResult::DONE:
      if (engine.uci.debug_on) InfoString("%s set", option->name);
      break;
    case SetResult::BAD_VALUE:
      if (option->kind == OptionKind::SPIN) {
        InfoString("Option %s takes a whole number from %d to %d, not: %s", option->name, option->low,
                   OptionHigh(*option), value);
      } else {
        InfoString("Option %s takes true or false, not: %s", option->name, value);
      }
      break;
    case SetResult::FAILED:
      InfoString("Option %s could not be set to %s (not enough memory); it stays %d", option->name, value,
                 OptionValue(engine.settings, *option));
      break;
  }
  return Next::INPUT;
}

Next UciNewGame(Engine& engine, const CommandLine&) {
  StartNewGame(engine);
  return Next::INPUT;
}

// "position startpos|fen <fen> [moves <move>...]": the whole command or
// nothing; a position or a move that is refused leaves the last good
// position.
Next PositionCommand(Engine& engine, const CommandLine& c) {
  int moves_at = c.count;
  for (int i = 1; i < c.count; ++i) {
    if (SameWord(c.tokens[i], "moves")) {
      moves_at = i;
      break;
    }
  }
  char fen[512];
  if (c.count >= 2 && SameWord(c.tokens[1], "startpos")) {
    std::snprintf(fen, sizeof fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  } else if (c.count >= 3 && SameWord(c.tokens[1], "fen")) {
    Join(c, 2, moves_at, fen, sizeof fen);
  } else {
    InfoString("position needs startpos or fen <position>");
    return Next::INPUT;
  }
  // The new game is set up beside the one played, which it replaces only
  // when the whole command is good.
  Game set_up = engine.game;
  if (!SetUpPosition(set_up, fen)) {
    InfoString("Illegal position, the last one kept: %s", fen);
    return Next::INPUT;
  }
  // A good position forgets the expected reply, even when one of the moves
  // after it is then refused.
  engine.search.ponder_move = 0;
  for (int i = moves_at + 1; i < c.count; ++i) {
    const Move m = ParseMove(set_up.position, c.tokens[i]);
    if (m == 0 || !IsLegalMove(set_up.position, m)) {
      InfoString("Illegal move %s (move %d), the last position kept", c.tokens[i], i - moves_at);
      return Next::INPUT;
    }
    AdvanceGame(set_up, m);
    RecordGameMove(set_up, m);
  }
  engine.game = set_up;
  RewriteLogFile(engine.game, engine.output.files);
  return Next::INPUT;
}

// --- The search -----------------------------------------------------------------

// A clock figure the "go" line did not give.
constexpr int64_t NOT_GIVEN = INT64_MIN;

// The clock figures of a "go" as the search takes them. A time below zero
// is no time left: the move is made at once (said in an "info string"). A
// depth, mate or node limit with every clock figure zero, as some front
// ends send beside a fixed depth, is searched to that limit without a clock.
void SettleClockFigures(GoRequest& g) {
  const int sides[] = {WHITE, BLACK};
  const bool limited = g.depth > 0 || g.mate > 0 || g.nodes > 0;
  bool given = false, all_zero = g.movetime_ms <= 0;
  for (int side : sides) {
    if (g.time_ms[side] == NOT_GIVEN) continue;
    given = true;
    all_zero = all_zero && g.time_ms[side] <= 0 && g.inc_ms[side] <= 0;
  }
  for (int side : sides) {
    int64_t& time_ms = g.time_ms[side];
    if (time_ms == NOT_GIVEN || (limited && given && all_zero)) {
      time_ms = -1;
    } else if (time_ms < 0) {
      InfoString("go %s %" PRId64 ": taken as no time left", side == WHITE ? "wtime" : "btime", time_ms);
      time_ms = 0;
    }
  }
}

Next Go(Engine& engine, const CommandLine& c) {
  GoRequest g = {};
  g.time_ms[0] = g.time_ms[1] = NOT_GIVEN;
  // Each value names its field; an unknown word is passed over.
  struct Field {
    const char* word;
    int64_t* value;
    int64_t low, high;
  };
  int64_t moves_to_go = 0, depth = 0, mate = 0;
  const Field fields[] = {
      {"wtime", &g.time_ms[WHITE], INT64_MIN / 4, INT64_MAX / 4},
      {"btime", &g.time_ms[BLACK], INT64_MIN / 4, INT64_MAX / 4},
      {"winc", &g.inc_ms[WHITE], INT64_MIN / 4, INT64_MAX / 4},
      {"binc", &g.inc_ms[BLACK], INT64_MIN / 4, INT64_MAX / 4},
      {"movestogo", &moves_to_go, 0, 100000},
      {"depth", &depth, 1, 1000},
      {"mate", &mate, 1, 1000},
      {"nodes", &g.nodes, 1, INT64_MAX / 4},
      {"movetime", &g.movetime_ms, 0, INT64_MAX / 4},
  };
  for (int i = 1; i < c.count; ++i) {
    const char* word = c.tokens[i];
    if (SameWord(word, "infinite")) {
      g.infinite = true;
      continue;
    }
    if (SameWord(word, "ponder")) {
      g.ponder = true;
      continue;
    }
    if (SameWord(word, "searchmoves")) {
      // The moves up to the next word that is none.
      while (i + 1 < c.count) {
        const Move m = ParseMove(engine.game.position, c.tokens[i + 1]);
        if (m == 0) break;
        ++i;
        if (!IsLegalMove(engine.game.position, m)) {
          InfoString("searchmoves: %s is not a legal move here, left out", c.tokens[i]);
        } else if (g.searchmove_count < LEGAL_LIST_SIZE) {
          g.searchmoves[g.searchmove_count++] = m;
        }
      }
      continue;
    }
    const Field* field = nullptr;
    for (const Field& f : fields) {
      if (SameWord(word, f.word)) field = &f;
    }
    if (!field) {
      InfoString("go: unknown word skipped: %s", word);
      continue;
    }
    if (i + 1 >= c.count) {
      InfoString("go %s: the number is missing", word);
      break;
    }
    ReadBounded(word, c.tokens[++i], field->low, field->high, field->value);
  }
  g.moves_to_go = int(moves_to_go);
  g.depth = int(depth);
  g.mate = int(mate);
  SettleClockFigures(g);
  // Without any limit the search goes on until "stop".
  const bool timed = g.time_ms[WHITE] >= 0 || g.time_ms[BLACK] >= 0 || g.movetime_ms > 0;
  if (!timed && g.depth == 0 && g.mate == 0 && g.nodes == 0) g.infinite = true;
  // The command's search runs here, with what it asked for handed down.
  return UciTurn(engine, g);
}

// "ponderhit": the pondered move was played; the search goes on as the
// engine's own, on the clock from now.
Next PonderHit(Engine& engine, const CommandLine&) {
  if (engine.session.search_state != SearchState::PONDERING) return Next::INPUT;
  engine.uci.pondering.hit = true;
  engine.session.search_state = SearchState::THINKING;
  // A search that has already searched all it can answers now.
  if (SearchIsHeld(engine)) {
    StopSearch(engine);
  } else if (engine.uci.pondering.timed) {
    RestartRunningClock(engine.search, engine.uci.pondering.plan, engine.clock.speed.nps);
  } else if (!engine.uci.pondering.infinite) {
    // No clock to keep: a search already at its end answers now.
    StopSearch(engine);
  }
  return Next::INPUT;
}

Next Quit(Engine& engine, const CommandLine&) {
  CloseLogFile(engine.output.files);
  engine.quit_requested = 1;
  return Next::INPUT;
}

Next Unknown(Engine&, const CommandLine& c) {
  if (c.count > 0) InfoString("Unknown command: %s", c.text);
  return Next::INPUT;
}

// The clock's plan for side (the one to move), the overhead kept for the answer,
// and whether there is one at all.
bool PlanFor(const GoRequest& g, int side, int overhead_ms, ClockPlan* plan) {
  if (g.movetime_ms <= 0 && g.time_ms[side] < 0) return false;
  ClockInput input;
  input.time_ms = g.time_ms[side] > 0 ? g.time_ms[side] : 0;
  input.inc_ms = g.inc_ms[side] > 0 ? g.inc_ms[side] : 0;
  input.moves_to_go = g.moves_to_go;
  input.overhead_ms = overhead_ms;
  input.movetime_ms = g.movetime_ms;
  *plan = PlanMove(input);
  return true;
}

// "score cp X" or "score mate N" (moves, negative when mated).
int FormatScore(int score, char* out, size_t size) {
  if (score > MATE_THRESHOLD) return snprintf(out, size, "mate %d", (MATE_SCORE - score + 1) / 2);
  if (score < -MATE_THRESHOLD) return snprintf(out, size, "mate %d", -((MATE_SCORE + score) / 2));
  return snprintf(out, size, "cp %d", score);
}

// Milliseconds since the search began, on the wall clock's own unit; the
// difference is taken modulo 2^32, so a wrap of the reading does not matter.
long SearchMilliseconds(const Clock& clock) {
  return long(static_cast<uint32_t>(WallClockMs()) - static_cast<uint32_t>(clock.thinking_start_ms));
}

void WriteInfo(Engine& engine, int depth, int selective_depth, int score, const Move* line, int bound,
               int rank) {
  ShownLines& shown = engine.uci.shown;
  const long ms = SearchMilliseconds(engine.clock);
  const long long nodes = (long long)EngineSearchNodes(engine.search);
  // The speed over the time printed beside it; none yet within the first
  // millisecond.
  const long long nps = ms > 0 ? nodes * 1000 / ms : 0;
  char score_text[32];
  FormatScore(score, score_text, sizeof score_text);
  static const char* const BOUNDS[] = {"", " lowerbound", " upperbound"};
  char info[THINKING_INFO_SIZE];
  int length =
      snprintf(info, sizeof info,
               "info depth %d seldepth %d multipv %d score %s%s nodes %lld nps %lld hashfull %d time %ld pv",
               depth, selective_depth > depth ? selective_depth : depth, rank, score_text, BOUNDS[bound],
               nodes, nps, HashFullPermill(), ms);
  char text[8];
  for (int i = 0; i < PV_LENGTH && line[i] != 0 && length < int(sizeof info) - 8; ++i) {
    length += snprintf(info + length, sizeof info - size_t(length), " %s", CoordinateText(line[i], text));
  }
  // The end of an iteration repeats the line of its last best move when
  // nothing has changed since.
  if (std::strcmp(info, shown.info) == 0) return;
  std::memcpy(shown.info, info, sizeof info);
  printf("%s\n", info);
  if (bound != 0 || rank != 1) return;
  shown.depth = depth;
  shown.score = score;
  int i = 0;
  for (; i < PV_LENGTH - 1 && line[i] != 0; ++i) shown.line[i] = line[i];
  shown.line[i] = 0;
}

// The search of a "go", then its answer from the search's result.
Next UciTurn(Engine& engine, const GoRequest& g) {
  Game& game = engine.game;
  Move legal[LEGAL_LIST_SIZE];
  const Move* legal_end = GenerateLegalMoves(game.position, legal);
  if (legal_end == legal) {
    printf("info depth 0 score %s\n", InCheck(game.position) ? "mate 0" : "cp 0");
    printf("bestmove 0000\n");
    return Next::INPUT;
  }
  int max_depth = engine.game.modes.search_depth_limit;
  if (g.depth > 0 && g.depth < max_depth) max_depth = g.depth;
  if (g.mate > 0 && 2 * g.mate < max_depth) max_depth = 2 * g.mate;

  ClockPlan plan;
  const int side = game.position.white_to_move ? WHITE : BLACK;
  const bool timed = PlanFor(g, side, engine.settings.move_overhead_ms, &plan);
  const bool open_ended = g.ponder || g.infinite;
  engine.uci.pondering.plan = plan;
  engine.uci.pondering.timed = timed && !g.infinite;
  engine.uci.pondering.infinite = g.infinite;
  engine.uci.pondering.hit = false;
  SearchState state = SearchState::THINKING;
  if (g.ponder) state = SearchState::PONDERING;
  else if (g.infinite) state = SearchState::ANALYSING;
  // Without a clock the search has no time limit, as a pondering search.
  const int no_clock = open_ended || !timed;
  // The tables are in before the clock starts, also for a front end that
  // asks for a move without "isready" first.
  WarmUpTables(engine.search);
  engine.clock.thinking_start_ms = WallClockMs();
  engine.uci.shown = ShownLines();
  // The search's limits: the clock's plan (or none) to the depth asked,
  // and the node limit, the root moves and the lines of the command.
  SearchLimits limits = ModernLimits(engine.clock, game, no_clock, max_depth);
  if (!no_clock) PlanLimits(limits, plan, engine.clock.thinking_start_ms, engine.clock.speed.nps);
  limits.node_limit = g.nodes;
  limits.root_move_count = g.searchmove_count;
  limits.root_moves = g.searchmoves;
  limits.multi_pv = engine.settings.multi_pv;
  const SearchResult searched = RunSearch(engine, state, game.position, limits);
  Move best = searched.best_move;
  // Open-ended, it waits for its end; a pondering search taken up by
  // "ponderhit" is the engine's own and answers when it ends.
  if (!searched.ended_by_input && open_ended && !engine.uci.pondering.hit)
    HoldSearchUntilStopped(engine, state);

  const Move line_move = searched.line_move;
  if (best == 0 && line_move != 0 && IsLegalMove(game.position, line_move)) best = line_move;
  if (best == 0) best = MoveWithoutSearch(game);
  Move expected = line_move == best ? searched.line_reply : 0;
  // With several lines they go out at an iteration's end only: the answer
  // is the move of the last first line shown, never one of an iteration
  // the front end has not seen. A playing level's move is its own choice
  // among those lines.
  const bool level_chose = engine.settings.limit_strength && state != SearchState::ANALYSING;
  if (engine.settings.multi_pv > 1 && !level_chose && engine.uci.shown.line[0] != 0 &&
      engine.uci.shown.line[0] != best) {
    best = engine.uci.shown.line[0];
    expected = engine.uci.shown.line[1];
  }
  // The last full line of the search, then its answer.
  if (engine.uci.shown.line[0] == best) {
    engine.uci.shown.info[0] = '\0';
    WriteInfo(engine, engine.uci.shown.depth, searched.selective_depth, engine.uci.shown.score,
              engine.uci.shown.line, 0, 1);
  }
  char text[8], reply[8];
  if (expected != 0) {
    Position after = game.position;
    MakeMoveUnrecorded(after, best);
    if (!IsLegalMove(after, expected)) expected = 0;
  }
  if (expected != 0) {
    printf("bestmove %s ponder %s\n", CoordinateText(best, text), CoordinateText(expected, reply));
  } else {
    printf("bestmove %s\n", CoordinateText(best, text));
  }
  // The engine's own move goes into the game log, as the front end's moves
  // do; an analysis or a pondering search that was not taken up plays none.
  if (state == SearchState::THINKING || engine.uci.pondering.hit)
    LogPrintf(engine.output.files, "%s\n", text);
  return Next::INPUT;
}

constexpr Effect T = Effect::TAKE, S = Effect::STOP, W = Effect::WAIT, K = Effect::SKIP;

}  // namespace

const ModernRow UCI_TABLE[] = {
    // word        idle thinking pondering analysing  handler
    {"uci", T, T, T, T, Uci, nullptr},
    {"isready", T, T, T, T, IsReady, nullptr},
    {"debug", T, T, T, T, Debug, nullptr},
    {"setoption", T, W, W, W, SetOptionCommand, nullptr},
    {"register", T, T, T, T, Nothing, nullptr},
    {"ucinewgame", T, W, S, S, UciNewGame, nullptr},
    {"position", T, W, S, S, PositionCommand, nullptr},
    {"go", T, W, S, S, Go, nullptr},
    {"stop", K, S, S, S, Nothing, nullptr},
    {"ponderhit", K, K, T, K, PonderHit, nullptr},
    {"quit", T, S, S, S, Quit, nullptr},
    {nullptr, T, T, T, T, Unknown, nullptr},
};

namespace {

void UciError(const EngineOutput&, const char* message) { printf("info string %s\n", message); }

}  // namespace

const EngineVoice UCI_VOICE = {UciThinking,    UciRootMove,        ModernPollOf,  UciError,
                               CoordinateText, ModernLinesNoticed, MODERN_CLAIMS, MODERN_FILES};
const Protocol UCI_PROTOCOL = {
    UCI_TABLE, true, nullptr, &UCI_VOICE, "info string Line refused: longer than %d bytes; nothing changed\n",
    "isready"};

void StartInUci(Engine& engine) {
  // No reports for a person and no prompt: a front end reads every line.
  engine.output.front_end = 1;
  engine.session.prompt_hidden = 1;
  engine.session.post_thinking = 1;
  UseProtocol(engine, UCI_PROTOCOL);
}

Next Uci(Engine& engine, const CommandLine&) {
  // The prompt before this line still stands.
  if (!engine.session.prompt_hidden) printf("\n");
  StartInUci(engine);
  printf("id name Tarn %s\n", ENGINE_VERSION);
  printf("id author Ostvar\n");
  AnnounceOptions(engine.settings, OFFERED_UCI);
  printf("uciok\n");
  return Next::INPUT;
}

void UciThinking(const EngineOutput& output, const ThinkingReport& report) {
  Engine& engine = ListeningEngine(output);
  if (!engine.session.post_thinking) return;
  // In k-best mode the k lines go out together, at the end of each
  // iteration, so that a front end never shows lines of two depths.
  if (engine.settings.multi_pv > 1 && report.event != ThinkingEvent::ITERATION_END) return;
  // Lines searched only for a playing level's choice are not shown.
  if (report.multipv > engine.settings.multi_pv) return;
  WriteInfo(engine, report.depth, report.selective_depth, report.score, report.line,
            report.event == ThinkingEvent::FAIL_HIGH ? 1 : 0, report.multipv > 0 ? report.multipv : 1);
}

void UciRootMove(const EngineOutput& output, int depth, Move move, int number) {
  const Engine& engine = ListeningEngine(output);
  // Only after the first second, so that short searches send no flood.
  if (SearchMilliseconds(engine.clock) < 1000) return;
  char text[8];
  printf("info depth %d currmove %s currmovenumber %d\n", depth, CoordinateText(move, text), number);
}

void ResetUci(Engine& engine) {
  engine.uci.debug_on = 0;
  engine.uci.pondering = PonderPlan();
}
