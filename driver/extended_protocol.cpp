// The extended protocol: the commands today's front ends send beyond the
// engine's own table, the endings that follow them (pings answered in turn,
// pondering resumed, analysis) and the thinking-line fields they expect.
#include "driver/extended_protocol.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "board/new_game.h"
#include "driver/arguments.h"
#include "driver/clock.h"
#include "driver/engine_search.h"
#include "driver/engine_state.h"
#include "driver/game_flow.h"
#include "driver/game_record.h"
#include "driver/log_files.h"
#include "driver/notation.h"
#include "driver/platform.h"
#include "driver/version.h"
#include "movegen/generate.h"

int extended_mode = 0;
int post_thinking = 1;
int analyze_mode = 0;
long thinking_start_ms = 0;

namespace {

bool Is(const char* line, const char* word) { return strcmp(line, word) == 0; }

// The first token is `word`: the whole line, or the word and its arguments.
bool IsCommand(const char* const* tokens, int count, const char* word) {
  return count >= 1 && Is(tokens[0], word);
}

// Lines that only inform the engine; they change nothing and, arriving while
// it thinks, do not drop its search.
const char* const INFORMATION_WORDS[] = {"accepted", "rejected", "name",  "rating", "computer",
                                         "random",   "memory",   "cores", "ics",    "."};

// Pings that came while the engine was on move, answered after its move.
constexpr int PENDING_PINGS_SIZE = 64;
int pending_pings[PENDING_PINGS_SIZE];
int pending_ping_count = 0;

// The analysis: the position it is on, and whether it still has to search.
struct Analysis {
  uint64_t key;
  int ply;
  int key_count;
  long start_ms;
  int wanted;
};
Analysis analysis;
// How long one analysis search lasts where input cannot be polled.
constexpr int ANALYSIS_SLICE_CENTISECONDS = 500;
int ponder_was_interrupted = 0;
// The depth limit before the first "sd" (19, or a test's lower one), which
// "new" brings back; -1 while no "sd" is in force.
int depth_before_sd = -1;

void AnnounceFeatures() {
  // After a prompt the announcement starts a line of its own.
  if (!xboard_mode) printf("\n");
  printf("feature colors=1 myname=\"TARN %s by Ostvar, Nl.\"", ENGINE_VERSION);
  printf(" time=1 pause=0 variants=\"normal\" sigint=0 sigterm=0");
  printf(" name=1 reuse=0 ping=1 setboard=1 analyze=1 done=1\n");
}

int Clamp(int64_t value, int64_t low, int64_t high) {
  return int(value < low ? low : value > high ? high : value);
}

// "m" or "m:ss", in centiseconds.
int BaseCentiseconds(const char* text) {
  int64_t total = int64_t(ReadNumber(text)) * 6000;
  const char* colon = strchr(text, ':');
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
  const char* point = strchr(at, '.');
  if (point) {
    int scale = 10;
    for (const char* digit = point + 1; *digit >= '0' && *digit <= '9' && scale > 0; ++digit, scale /= 10) {
      total += (*digit - '0') * scale;
    }
  }
  return negative ? -total : total;
}

Ending Level(const char* const* tokens, int count) {
  if (count < 4) return Ending::RESUME;
  time_left = BaseCentiseconds(tokens[2]);
  const int64_t inc = FractionalCentiseconds(tokens[3]);
  increment = Clamp(inc / 100, INT_MIN, INT_MAX);
  increment_fraction = int(inc % 100);
  move_time_limit = 0;
  return Ending::RESUME;
}

Ending Ping(const char* const* tokens, int count) {
  if (count < 2) {
    printf("Error (no number): ping\n");
    return Ending::RESUME;
  }
  const int number = ReadNumber(tokens[1]);
  // The engine on move answers after its move; pondering does not count.
  if (search_pending && pending_ping_count < PENDING_PINGS_SIZE) {
    pending_pings[pending_ping_count++] = number;
  } else {
    printf("pong %d\n", number);
  }
  return Ending::RESUME;
}

// The text after the command word, its leading blanks skipped.
const char* Argument(const char* line, const char* word) {
  const char* at = line + strlen(word);
  while (*at == ' ' || *at == '\t') ++at;
  return at;
}

Ending SetBoard(const char* line) {
  Position read;
  FenCounters counters;
  const uint64_t first_key = key_history[0];
  if (!ReadFen(Argument(line, "setboard"), read, &counters) || !HasPlayableMaterial(read)) {
    key_history[0] = first_key;
    printf("tellusererror Illegal position\n");
    return Ending::RESUME;
  }
  // The reversible plies before the position stand in the key history as
  // keys of no real position, so that the hundred-ply rule counts them.
  const int reversible =
      counters.halfmove_clock < GAME_HISTORY_KEEP - 1 ? counters.halfmove_clock : GAME_HISTORY_KEEP - 1;
  for (int i = 0; i < reversible; ++i) key_history[i] = 0;
  key_history[reversible] = read.hash_key;
  read.repetition_start = 0;
  read.repetition_end = reversible + 1;
  game_position = read;
  const int fullmove = Clamp(counters.fullmove_number, 1, 100000);
  game_ply = 2 * (fullmove - 1) + (read.white_to_move ? 0 : 1);
  ponder_move = 0;
  RestartLogFile();
  StartGameRecord();
  return Ending::NEXT;
}

Ending TakeBack(const char* command, int plies) {
  int ended = 0, force_before = force_mode;
  if (TakeBackMoves(plies, &ended, &force_before) == 0) {
    printf("Error (no move to take back): %s\n", command);
    return Ending::RESUME;
  }
  // "remove" goes on playing the same colour, also when the moves taken
  // back had ended the game; "undo" comes in force mode.
  if (ended && plies == 2) force_mode = force_before;
  ponder_move = 0;
  return Ending::NEXT;
}

// "?": the engine on move answers at once with the best move so far.
Ending MoveNow() {
  if (!search_pending || analyze_mode) return Ending::RESUME;
  Move best = last_search.line_move;
  if (best == 0 || !IsLegalMove(game_position, best)) best = MoveWithoutSearch();
  if (best == 0) return Ending::NEXT;
  AnswerMove(best);
  return Ending::NEXT;
}

// On an input that cannot be polled no line could ever end an open-ended
// analysis: the position is searched for a fixed time instead, as "st"
// would, and the next line is read after it. The game clock is not charged.
void AnalyseForAWhile() {
  if (CountLegalMoves(game_position) == 0) return;
  const int saved_move_time = move_time_limit;
  move_time_limit = ANALYSIS_SLICE_CENTISECONDS;
  StartClock();
  EngineSearch(game_position, 0);
  move_time_limit = saved_move_time;
}

void NoteAnalysedPosition() {
  analysis.key = game_position.hash_key;
  analysis.ply = game_ply;
  analysis.key_count = game_position.repetition_end;
  analysis.start_ms = WallClockMs();
  analysis.wanted = 1;
}

Ending Analyze() {
  analyze_mode = 1;
  force_mode = 1;
  NoteAnalysedPosition();
  return Ending::NEXT;
}

Ending Hint() {
  const Move m = ExpectedReply();
  char text[8];
  if (m != 0) printf("Hint: %s\n", MoveText(m, text));
  return Ending::RESUME;
}

}  // namespace

int HandleExtendedLine(const char* line, const char* const* tokens, int count, Ending* ending) {
  // A pondering search ended by this line goes on after it if the line
  // changes nothing; any pondering begun while handling it starts afresh.
  ponder_was_interrupted = PonderingInterrupted();
  ForgetPondering();

  if (Is(line, "xboard")) {
    // The prompt before this line still stands; no prompt follows.
    if (!xboard_mode) printf("\n");
    return 0;
  }
  if (Is(line, "new")) {
    // "new" lifts the depth limit of "sd".
    if (depth_before_sd >= 0) search_depth_limit = depth_before_sd;
    depth_before_sd = -1;
    return 0;
  }
  Ending result;
  if (IsCommand(tokens, count, "protover")) {
    AnnounceFeatures();
    result = Ending::NEXT;
  } else if (IsCommand(tokens, count, "variant") && count >= 2) {
    if (!Is(tokens[1], "normal")) printf("Error (unsupported variant): %s\n", line);
    result = Ending::NEXT;
  } else if (IsCommand(tokens, count, "ping")) {
    result = Ping(tokens, count);
  } else if (IsCommand(tokens, count, "setboard")) {
    result = SetBoard(line);
  } else if (Is(line, "undo")) {
    result = TakeBack(line, 1);
  } else if (Is(line, "remove")) {
    result = TakeBack(line, 2);
  } else if (Is(line, "analyze")) {
    result = Analyze();
  } else if (Is(line, "exit")) {
    analyze_mode = 0;
    result = Ending::NEXT;
  } else if (Is(line, "?")) {
    result = MoveNow();
  } else if (IsCommand(tokens, count, "level")) {
    result = Level(tokens, count);
  } else if (IsCommand(tokens, count, "st") && count >= 2) {
    const int seconds = ReadNumber(tokens[1]);
    move_time_limit = seconds > 0 ? SaturatedProduct(seconds, 100) : 0;
    result = Ending::RESUME;
  } else if (IsCommand(tokens, count, "sd") && count >= 2) {
    if (depth_before_sd < 0) depth_before_sd = search_depth_limit;
    search_depth_limit = Clamp(ReadNumber(tokens[1]), 1, depth_before_sd);
    result = Ending::RESUME;
  } else if (Is(line, "hint")) {
    result = Hint();
  } else if (Is(line, "post") || Is(line, "nopost")) {
    post_thinking = Is(line, "post");
    result = Ending::RESUME;
  } else if (IsCommand(tokens, count, "result")) {
    // The game is over, whatever the board says.
    force_mode = 1;
    result = Ending::NEXT;
  } else {
    bool information = false;
    for (const char* word : INFORMATION_WORDS) information = information || IsCommand(tokens, count, word);
    if (!information) return 0;
    result = Ending::RESUME;
  }
  *ending = result;
  return 1;
}

void FinishExtendedCommand(Ending ending) {
  if (analyze_mode) {
    search_pending = 0;
    force_mode = 1;
    AnswerPendingPings();
    const Position& p = game_position;
    if (p.hash_key != analysis.key || game_ply != analysis.ply || p.repetition_end != analysis.key_count) {
      NoteAnalysedPosition();
    }
    // A line already waiting is read first, as it would end the search at
    // its first poll anyway.
    if (!analysis.wanted || InputWaiting()) return;
    thinking_start_ms = analysis.start_ms;
    if (InputCanBePolled()) {
      EngineSearch(game_position, 1);
      // Ended by the next line, it goes on after that line; ended by itself
      // (depth limit, mate) it waits for a new position.
      analysis.wanted = last_search.ended_by_input;
    } else {
      AnalyseForAWhile();
      analysis.wanted = 0;
    }
    return;
  }
  // Asked to move in a position that is over (set up, or after the claim),
  // the engine claims the result again instead of searching nothing.
  if (ending == Ending::THINK && !search_pending && ClaimGameEnd()) ending = Ending::NEXT;
  FinishCommand(ending);
  if (!search_pending) AnswerPendingPings();
  if (ending == Ending::RESUME && ponder_was_interrupted && !search_pending) ResumePondering();
  ponder_was_interrupted = 0;
}

void AnswerPendingPings() {
  for (int i = 0; i < pending_ping_count; ++i) printf("pong %d\n", pending_pings[i]);
  pending_ping_count = 0;
}

long ThinkingTime() {
  if (!extended_mode) return 0;
  return long(CentisecondsBetween(thinking_start_ms, WallClockMs()));
}

int ThinkingShown() { return !extended_mode || post_thinking; }

void ResetExtendedState() {
  post_thinking = 1;
  analyze_mode = 0;
  thinking_start_ms = 0;
  pending_ping_count = 0;
  analysis = Analysis();
  ponder_was_interrupted = 0;
  depth_before_sd = -1;
  move_time_limit = 0;
  increment_fraction = 0;
  ForgetPondering();
}
