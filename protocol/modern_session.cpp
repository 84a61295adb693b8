// The modern mode's session: the loop over queued lines, the poll that a
// running search makes, and the three searches a line can lead to (the
// engine's turn, pondering, analysis).
#include "protocol/modern_session.h"

#include <cstdio>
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
#include "movegen/generate.h"
#include "platform/platform.h"
#include "protocol/input_queue.h"
#include "protocol/settings.h"
#include "protocol/xboard_commands.h"
#include "search/statistics.h"
#include "search/strength_level.h"

namespace {

// How long one analysis search lasts where lines cannot be noticed.
constexpr int ANALYSIS_SLICE_CENTISECONDS = 500;

const ModernRow* RowOf(const Protocol& protocol, const char* word) {
  const ModernRow* row = protocol.table;
  while (row->word && std::strcmp(row->word, word) != 0) ++row;
  return row;
}

// The row that handles a command: the first with its word, else the last.
// Where the protocol passes unknown words over, the command is the rest of
// the line from the first word a row names (*skipped counts the others).
const ModernRow& FindRow(const Protocol& protocol, CommandLine* command, int* skipped) {
  *skipped = 0;
  if (command->count == 0) return *RowOf(protocol, "");
  const ModernRow* row = RowOf(protocol, command->tokens[0]);
  if (row->word || !protocol.skips_unknown_words) return *row;
  for (int i = 1; i < command->count; ++i) {
    row = RowOf(protocol, command->tokens[i]);
    if (!row->word) continue;
    *skipped = i;
    command->tokens += i;
    command->count -= i;
    return *row;
  }
  return *row;
}

// Runs a row's handler; words passed over before the command are named.
Next Handle(Engine& engine, const ModernRow& row, const CommandLine& command, int skipped) {
  for (int i = 0; i < skipped; ++i)
    printf("info string Unknown word skipped: %s\n", command.tokens[i - skipped]);
  return row.handler(engine, command);
}

Effect EffectIn(const Engine& engine, const ModernRow& row, SearchState state, const CommandLine& command) {
  Effect effect = row.idle;
  switch (state) {
    case SearchState::IDLE:
      return row.idle;
    case SearchState::THINKING:
      effect = row.thinking;
      break;
    case SearchState::PONDERING:
      effect = row.pondering;
      break;
    case SearchState::ANALYSING:
      effect = row.analysing;
      break;
  }
  if (effect == Effect::STOP && row.stops && !row.stops(engine, command)) return Effect::TAKE;
  return effect;
}

// Whether the queue holds a line too long to take in its place.
bool IsOverlongLine(const char* line) { return std::strcmp(line, OVERLONG_LINE) == 0; }

// Refuses such a line whole: nothing it asked for is done, so the position,
// the game and the options stay as they were.
void RefuseOverlongLine(const Protocol& protocol) {
  printf(protocol.overlong_line_form, MODERN_LINE_SIZE - 1);
}

// What the first queued line does to a search in `state` (a line must be
// queued): STOP for the end of input, TAKE for a line too long, which is
// refused whenever it comes.
Effect FirstLineEffectIn(const Engine& engine, SearchState state) {
  static char first[MODERN_LINE_SIZE];
  static SplitLine split;
  if (!PeekLine(*engine.input, first)) return Effect::STOP;
  if (IsOverlongLine(first)) return Effect::TAKE;
  split.Split(first);
  CommandLine command = split.command;
  int skipped;
  const ModernRow& row = FindRow(*engine.protocol, &command, &skipped);
  return EffectIn(engine, row, state, command);
}

// Looks behind a line that waits for the search's end: answers there the
// command the protocol answers out of turn (UCI's "isready", which a front
// end sends to see that the engine is alive), and tells whether a later
// line would end the search ("stop", "quit", a new position, the end of
// input): that one is not held up behind the waiting one, which is then
// handled first, after the search.
int LookBehindWaitingLine(Engine& engine) {
  static char later[MODERN_LINE_SIZE];
  static SplitLine split;
  for (int index = 1;;) {
    if (EndQueuedAfter(*engine.input, index)) return 1;
    if (!PeekLineAt(*engine.input, index, later)) return 0;
    if (IsOverlongLine(later)) {
      ++index;
      continue;
    }
    split.Split(later);
    CommandLine command = split.command;
    int skipped;
    const ModernRow& row = FindRow(*engine.protocol, &command, &skipped);
    const char* out_of_turn = engine.protocol->answered_out_of_turn;
    if (out_of_turn && row.word && std::strcmp(row.word, out_of_turn) == 0) {
      DropLineAt(*engine.input, index);
      Handle(engine, row, command, skipped);
      continue;
    }
    if (EffectIn(engine, row, engine.session.search_state, command) == Effect::STOP) return 1;
    ++index;
  }
}

SearchResult SearchIn(Engine& engine, SearchState state, const Position& root, int ponder) {
  return RunSearch(engine, state, root,
                   ModernLimits(engine.clock, engine.game, ponder, engine.game.modes.search_depth_limit));
}

// Takes the engine's own search into its outlook, and resigns when the
// outlook and the settings say so.
void ConsiderResigning(const Settings& settings, Game& game, Outlook& o, const SearchResult& searched) {
  o.last_score = searched.last_score;
  o.score_known = true;
  o.lost_searches = searched.last_score <= -settings.resign_threshold ? o.lost_searches + 1 : 0;
  if (!settings.resign_enabled || game.force_mode || o.lost_searches < 2) return;
  printf("resign\n");
  game.force_mode = 1;
}

}  // namespace

SearchLimits ModernLimits(const Clock& clock, const Game& game, int pondering, int max_depth) {
  SearchLimits limits = ClockLimits(clock, game, pondering, max_depth);
  // The modern clock's rule is the modern mode's always.
  limits.soft_ends_iterations = 1;
  limits.multi_pv = 1;
  // And its search: the selective one with its own evaluation.
  limits.style = SearchStyle::MODERN;
  return limits;
}

SearchResult RunSearch(Engine& engine, SearchState state, const Position& root, SearchLimits limits) {
  // The engine's own moves (and the pondering on them) at the level asked
  // for; an analysis at full strength.
  if (engine.settings.limit_strength && state != SearchState::ANALYSING)
    LimitToLevel(limits, LevelForElo(engine.settings.strength_elo, engine.session.level_seed));
  UseModernPollInterval(limits, engine.clock.speed.nps);
  // A node limit is looked at in every hundredth of it at least.
  const int64_t node_limit = limits.node_limit;
  if (node_limit > 0 && int64_t(limits.poll_interval) > node_limit / 100) {
    limits.poll_interval = uint32_t(node_limit / 100 > 1 ? node_limit / 100 : 1);
    if (limits.poll_countdown > limits.poll_interval) limits.poll_countdown = limits.poll_interval;
  }
  engine.session.ending.stop_requested = 0;
  engine.session.search_state = state;
  WarmUpTables(engine.search);  // pondering and analysis: what the idle loop had no time for
  const SearchResult result = EngineSearch(engine.search, engine.clock, root, limits);
  engine.session.search_state = SearchState::IDLE;
  engine.session.ending.stop_requested = 0;
  return result;
}

void HoldSearchUntilStopped(Engine& engine, SearchState state) {
  engine.session.ending.stop_requested = 0;
  engine.session.search_state = state;
  engine.session.held = 1;
  for (;;) {
    WaitForInput(engine);
    if (ModernPoll(engine)) break;
    // Fed by a test's queue alone: no line will come after the last.
    if (!LineWaiting(*engine.input) && !InputReaderRunning(*engine.input)) break;
  }
  engine.session.held = 0;
  engine.session.search_state = SearchState::IDLE;
  engine.session.ending.stop_requested = 0;
}

int SearchIsHeld(const Engine& engine) { return engine.session.held; }

void UseProtocol(Engine& engine, const Protocol& chosen) {
  engine.protocol = &chosen;
  engine.output.voice = {chosen.voice, &engine};
}

Next XboardTurn(Engine& engine) {
  // Asked to move in a position without a move (set up, or after the
  // claim), the engine claims the result again instead of searching.
  Game& game = engine.game;
  if (engine.session.position_refused || ClaimMateOrStalemate(game, *engine.output.voice.voice))
    return Next::INPUT;
  // The tables are in before the clock starts, however soon after the
  // first lines the front end asks for a move.
  WarmUpTables(engine.search);
  StartXboardClock(engine);
  engine.clock.thinking_start_ms = engine.clock.search_start_ms;
  engine.session.ending.move_now_requested = 0;
  const SearchResult searched = SearchIn(engine, SearchState::THINKING, game.position, 0);
  Move best = searched.best_move;
  const int move_now = engine.session.ending.move_now_requested;
  engine.session.ending.move_now_requested = 0;
  // A line that changes the game ended the search: it is handled next and
  // the search is dropped.
  if (searched.ended_by_input && !move_now) return Next::INPUT;
  const Move line_move = searched.line_move;
  if (best == 0 && line_move != 0 && IsLegalMove(game.position, line_move)) best = line_move;
  // The clock can stop the search before any root move has been searched
  // to the end; the engine still answers.
  if (best == 0) best = MoveWithoutSearch(game);
  if (best == 0) return Next::INPUT;
  PlayEngineMove(engine.clock, game, engine.output, best);
  ConsiderResigning(engine.settings, game, engine.session.outlook, searched);
  return Next::PONDER;
}

namespace {

Next Ponder(Engine& engine) {
  Game& game = engine.game;
  if (engine.session.position_refused || FindPonderMove(engine.search, game) == 0 ||
      !StartPondering(engine.clock, game, engine.output, engine.search.ponder_move))
    return Next::INPUT;
  Position copy = game.position;
  MakeMove(copy, game.pondered_move, game.key_history);
  SearchIn(engine, SearchState::PONDERING, copy, 1);
  return Next::INPUT;
}

void NoteAnalysedPosition(Analysis& analysis, const Game& game) {
  analysis.key = game.position.hash_key;
  analysis.ply = game.ply;
  analysis.key_count = game.position.repetition_end;
  analysis.start_ms = WallClockMs();
  analysis.wanted = 1;
}

// Where no line can be noticed, an open-ended analysis could never be ended:
// the position is searched for a fixed time instead, as "st" would, and the
// next line is read after it. The game clock is not charged.
void AnalyseForAWhile(EngineSearches& searches, Clock& clock, const Game& game) {
  const int64_t slice_ms = int64_t(ANALYSIS_SLICE_CENTISECONDS) * 10;
  WarmUpTables(searches);
  StartPlannedClock(clock, {slice_ms, slice_ms});
  EngineSearch(searches, clock, game.position, ModernLimits(clock, game, 0, game.modes.search_depth_limit));
}

void Analyse(Engine& engine) {
  Game& game = engine.game;
  game.modes.search_pending = 0;
  game.force_mode = 1;
  const Position& p = game.position;
  if (p.hash_key != engine.session.analysis.key || game.ply != engine.session.analysis.ply ||
      p.repetition_end != engine.session.analysis.key_count) {
    NoteAnalysedPosition(engine.session.analysis, game);
  }
  // A line already waiting (come with "analyze" itself) is taken as the
  // analysis takes it: one it answers while it runs (".", "ping") is left
  // to its first poll; one that would end it ("exit", a move) is handled
  // next as the line that ended it; any other is read first.
  if (!engine.session.analysis.wanted || engine.session.position_refused) return;
  if (LineWaiting(*engine.input)) {
    const Effect first = FirstLineEffectIn(engine, SearchState::ANALYSING);
    if (first == Effect::STOP) engine.session.ending.stopped_state = SearchState::ANALYSING;
    if (first != Effect::TAKE) return;
  }
  if (CountLegalMoves(p) == 0) {
    engine.session.analysis.wanted = 0;
    return;
  }
  engine.clock.thinking_start_ms = engine.session.analysis.start_ms;
  if (InputNoticed(engine.output.front_end)) {
    const SearchResult searched = SearchIn(engine, SearchState::ANALYSING, p, 1);
    // Ended by a line, it goes on after that line; ended by itself (depth
    // limit, mate) it waits for a new position.
    engine.session.analysis.wanted = searched.ended_by_input;
  } else {
    AnalyseForAWhile(engine.search, engine.clock, game);
    engine.session.analysis.wanted = 0;
  }
}

}  // namespace

namespace {

bool AcceptsDraw(const Outlook& o, int game_ply) {
  return o.score_known && o.last_score <= 0 && game_ply >= 80;
}

}  // namespace

bool EngineAcceptsDraw(const Engine& engine) { return AcceptsDraw(engine.session.outlook, engine.game.ply); }

void StartAnalysis(Engine& engine) {
  engine.game.modes.analyze_mode = 1;
  engine.game.force_mode = 1;
  NoteAnalysedPosition(engine.session.analysis, engine.game);
}

void StopSearch(Engine& engine) {
  if (engine.session.search_state != SearchState::IDLE) engine.session.ending.stop_requested = 1;
}

void RequestMoveNow(Engine& engine) {
  if (engine.session.search_state != SearchState::THINKING) return;
  engine.session.ending.move_now_requested = 1;
  engine.session.ending.stop_requested = 1;
}

int MoveNowRequested(const Engine& engine) { return engine.session.ending.move_now_requested; }

void UseModernPollInterval(SearchLimits& limits, unsigned long nps) {
  // About two milliseconds of search between polls.
  uint32_t interval = uint32_t(nps / 512);
  if (interval < 100) interval = 100;
  if (limits.poll_interval > interval) limits.poll_interval = interval;
  if (limits.poll_countdown > limits.poll_interval) limits.poll_countdown = limits.poll_interval;
}

int ModernPoll(Engine& engine) {
  if (engine.session.ending.stop_requested) return 1;
  if (!InputNoticed(engine.output.front_end)) return 0;
  // Where the host's loop runs on this thread, its lines arrive in its turn.
  LetHostRun();
  // Static: the poll runs deep inside a search, and never twice at once.
  static char line[MODERN_LINE_SIZE];
  while (LineWaiting(*engine.input)) {
    // The end of input ends every search.
    if (!PeekLine(*engine.input, line)) return 1;
    // A refused line changes nothing: answered while the search goes on.
    if (IsOverlongLine(line)) {
      DropLine(*engine.input);
      RefuseOverlongLine(*engine.protocol);
      continue;
    }
    static SplitLine split;
    split.Split(line);
    CommandLine command = split.command;
    int skipped;
    const ModernRow& row = FindRow(*engine.protocol, &command, &skipped);
    const Effect effect = EffectIn(engine, row, engine.session.search_state, command);
    if (effect == Effect::STOP || (effect == Effect::WAIT && LookBehindWaitingLine(engine))) {
      engine.session.ending.stopped_state = engine.session.search_state;
      return 1;
    }
    if (effect == Effect::WAIT) return 0;
    DropLine(*engine.input);
    if (effect == Effect::TAKE) Handle(engine, row, command, skipped);
    if (engine.session.ending.stop_requested) return 1;
  }
  return 0;
}

Engine& ListeningEngine(const EngineOutput& output) { return *static_cast<Engine*>(output.voice.listener); }

int ModernPollOf(const EngineOutput& output) { return ModernPoll(ListeningEngine(output)); }

bool ModernLinesNoticed(const EngineOutput& output) { return InputNoticed(output.front_end); }

void WaitForInput(Engine& engine) { WaitForQueuedLine(*engine.input); }

Next HandleModernLine(Engine& engine, const char* line) {
  if (IsOverlongLine(line)) {
    RefuseOverlongLine(*engine.protocol);
    return Next::INPUT;
  }
  // Static for its size (a long line's tokens); the loop never enters
  // itself, and the poll splits its lines apart.
  static SplitLine split;
  split.Split(line);
  CommandLine command = split.command;
  int skipped;
  const ModernRow& row = FindRow(*engine.protocol, &command, &skipped);
  // The line that ended a search is handled as that search's state takes
  // it; lines that waited before it are handled as they come.
  const SearchState state = engine.session.ending.stopped_state;
  const bool ended_it = state != SearchState::IDLE && EffectIn(engine, row, state, command) == Effect::STOP;
  if (ended_it) engine.session.ending.stopped_state = SearchState::IDLE;
  if (!ended_it && row.idle == Effect::SKIP) return Next::INPUT;
  return Handle(engine, row, command, skipped);
}

Next FinishModernLine(Engine& engine, Next next) {
  switch (next) {
    case Next::THINK:
      return engine.protocol->turn ? engine.protocol->turn(engine) : Next::INPUT;
    case Next::PONDER:
      return Ponder(engine);
    case Next::INPUT:
      if (engine.game.modes.analyze_mode) Analyse(engine);
      break;
  }
  return Next::INPUT;
}

namespace {

// Brings the tables' pages in a MiB at a time until a line arrives.
void WarmUpWhileIdle(const InputQueue& input, const EngineSearches& searches) {
  if (!InputReaderRunning(input)) return;
  while (!LineWaiting(input) && !WarmUpTablesFor(size_t(1) << 20, searches)) {
  }
}

}  // namespace

int ModernLoop(Engine& engine, InputQueue& input) {
  engine.input = &input;
  // The modern search goes deeper than the original one.
  engine.game.modes.search_depth_limit = MODERN_MAX_ITERATION_DEPTH;
  static char line[MODERN_LINE_SIZE];
  Next next = Next::INPUT;
  UseProtocol(engine, *engine.protocol);
  for (;;) {
    if (engine.quit_requested) break;
    next = FinishModernLine(engine, next);
    if (next != Next::INPUT || engine.quit_requested) continue;
    // No prompt once a front end has said "xboard" or "uci".
    if (!engine.session.prompt_hidden) printf("\n> ");
    WarmUpWhileIdle(input, engine.search);
    if (!NextLine(input, line)) {
      // End of input ends the engine as "quit" does.
      CloseLogFile(engine.output.files);
      break;
    }
    next = HandleModernLine(engine, line);
  }
  CloseErrorFile(engine.output.files);
  return 0;
}

void StartNewGame(Engine& engine) {
  // A front end starts its clock after a new game: the tables are brought
  // in first, not in the first move's time.
  WarmUpTables(engine.search);
  RestartLogFile(engine.output.files);
  NewGame(engine.game);
  NewModernGame(engine);
}

void NewModernGame(Engine& engine) {
  ++engine.session.games;
  engine.session.level_seed = LevelSeed(uint64_t(WallClockMs()), engine.session.games);
  engine.session.position_refused = 0;
  engine.session.outlook = Outlook();
  engine.search.ponder_move = 0;
  engine.game.modes.search_pending = 0;
  engine.session.analysis.wanted = 1;
  NewXboardGame(engine);
}

void ResetModernSession(Engine& engine, bool modern) {
  engine.session.post_thinking = 1;
  engine.session.prompt_hidden = 0;
  engine.game.modes.analyze_mode = 0;
  engine.clock.thinking_start_ms = 0;
  engine.session.search_state = SearchState::IDLE;
  engine.session.ending = EndRequests();
  engine.session.analysis = Analysis();
  // The session starts in xboard; the default programs keep their voice.
  engine.protocol = &XBOARD_PROTOCOL;
  engine.output.voice = {modern ? XBOARD_PROTOCOL.voice : &DEFAULT_VOICE, &engine};
  engine.output.front_end = 0;
  engine.clock.move_time_limit = 0;
  engine.clock.increment_fraction = 0;
  engine.settings = Settings();
  if (engine.input) ResetInputQueue(*engine.input);
  ResetXboardCommands(engine);
  NewModernGame(engine);
}

long ThinkingTime(const Clock& clock) {
  return long(CentisecondsBetween(clock.thinking_start_ms, WallClockMs()));
}
