// Game flow: game moves with their result claims, the engine's turn (clock,
// search, answer) and pondering on the expected reply.
#include "game/game_flow.h"

#include <cstdio>

#include "board/bits.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "game/board_display.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/engine_voice.h"
#include "game/game_record.h"
#include "game/log_files.h"
#include "game/notation.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "platform/platform.h"
#include "search/hash_table.h"
#include "search/iterate.h"

void KeepGameHistoryBounded(Game& game) {
  Position& p = game.position;
  uint64_t* const key_history = game.key_history;
  if (p.repetition_end - p.repetition_start <= GAME_HISTORY_KEEP) return;
  const int first = p.repetition_end - GAME_HISTORY_KEEP;
  for (int i = 0; i < GAME_HISTORY_KEEP; ++i) key_history[i] = key_history[first + i];
  p.repetition_start = 0;
  p.repetition_end = GAME_HISTORY_KEEP;
}

void AdvanceGame(Game& game, Move m) {
  Position& p = game.position;
  MakeMove(p, m, game.key_history);
  ++game.ply;
  if (p.repetition_end == p.repetition_start + 1) {
    game.key_history[0] = game.key_history[p.repetition_start];
    p.repetition_start = 0;
    p.repetition_end = 1;
  }
  KeepGameHistoryBounded(game);
}

namespace {

// A result claim; the game is over, so the engine stops playing.
int ClaimResult(Game& game, const ClaimRules& claims, const char* result, const char* reason) {
  // Analysis plays no game: its moves end nothing.
  if (!game.modes.analyze_mode) printf(claims.form, result, reason);
  RecordGameEnd(game, game.force_mode);
  game.force_mode = 1;
  return 1;
}

// A draw the modern mode claims but plays on from: a front end that does
// not take the claim (PyChess finds its draws itself, by its own count)
// goes on sending moves and waits for answers, and an engine that had
// stopped would lose on time.
int ClaimDraw(Game& game, const ClaimRules& claims, const char* reason) {
  if (!claims.draw_plays_on) return ClaimResult(game, claims, "1/2-1/2", reason);
  if (!game.modes.analyze_mode) printf(claims.form, "1/2-1/2", reason);
  return 0;
}

constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAull;

}  // namespace

int InsufficientMaterial(const Position& p) {
  const Bitboard heavy = p.white_pawns | p.black_pawns | p.white_rooks_queens | p.black_rooks_queens;
  if (heavy) return 0;
  const Bitboard knights = p.white_knights | p.black_knights;
  const Bitboard bishops = p.white_bishops | p.black_bishops;
  // King against king, or king and one minor piece against king.
  if (PopCount(knights | bishops) <= 1) return 1;
  // Bishops alone, all on squares of one colour, can never mate.
  return knights == 0 && ((bishops & LIGHT_SQUARES) == 0 || (bishops & ~LIGHT_SQUARES) == 0);
}

int PlayGameMove(Game& game, EngineOutput& output, Move m) {
  AdvanceGame(game, m);
  RecordGameMove(game, m);

  char text[8];
  LogPrintf(output.files, "%s\n", CoordinateText(m, text));
  return ClaimGameEnd(game, *output.voice.voice);
}

int ClaimMateOrStalemate(Game& game, const EngineVoice& voice) {
  Move moves[LEGAL_LIST_SIZE];
  if (GenerateLegalMoves(game.position, moves) != moves) return 0;
  return ClaimGameEnd(game, voice);
}

int ClaimGameEnd(Game& game, const EngineVoice& voice) {
  Position& p = game.position;
  Move moves[LEGAL_LIST_SIZE];
  if (GenerateLegalMoves(p, moves) == moves) {
    const ClaimRules& claims = voice.claims;
    if (!InCheck(p)) return ClaimResult(game, claims, "1/2-1/2", "Stalemate");
    if (!p.white_to_move) return ClaimResult(game, claims, "1-0", "White mates");
    return ClaimResult(game, claims, "0-1", "Black mates");
  }
  // The draw test also answers the hundred-ply rule, which the modern mode
  // names as such, as it names the draw by material that the default
  // mode leaves unclaimed.
  const bool fifty = p.repetition_end - p.repetition_start > 100;
  const ClaimRules& claims = voice.claims;
  if (IsDraw(p, game.key_history))
    return ClaimDraw(game, claims,
                     claims.names_fifty_moves && fifty ? "Draw by fifty-move rule" : "Draw by repetition");
  if (claims.insufficient_material && InsufficientMaterial(p))
    return ClaimDraw(game, claims, "Insufficient material");
  return 0;
}

int SetSideToMove(Game& game, int white) {
  Position& p = game.position;
  if ((p.white_to_move != 0) == (white != 0)) return 1;
  // The side to move is in check: handing the move to the other side would
  // let it capture the king, and no game goes on from there.
  if (InCheck(p)) return 0;
  p.white_to_move = white ? 1 : 0;
  p.hash_key ^= side_key;
  // An en-passant target belongs to the side that was to move; left in
  // place it would let the other side capture a pawn that is not there.
  if (p.enpassant_square >= 0 && p.enpassant_square < 64) {
    p.hash_key ^= enpassant_keys[p.enpassant_square];
  }
  p.enpassant_square = -1;
  p.enpassant_bitboard = 0;
  // The older keys had the other side to move: start the stretch afresh.
  game.key_history[0] = p.hash_key;
  p.repetition_start = 0;
  p.repetition_end = 1;
  p.repeated = 0;
  // Moves before the switch cannot be replayed onto it.
  StartGameRecord(game);
  return 1;
}

bool SetUpPosition(Game& game, const char* fen) {
  Position read;
  FenCounters counters;
  if (!ReadFen(fen, read, &counters) || !HasPlayableMaterial(read)) return false;
  uint64_t* const key_history = game.key_history;
  // The reversible plies before the position stand in the key history as
  // keys of no real position, so that the hundred-ply rule counts them.
  const int reversible =
      counters.halfmove_clock < GAME_HISTORY_KEEP - 1 ? counters.halfmove_clock : GAME_HISTORY_KEEP - 1;
  for (int i = 0; i < reversible; ++i) key_history[i] = 0;
  key_history[reversible] = read.hash_key;
  read.repetition_start = 0;
  read.repetition_end = reversible + 1;
  game.position = read;
  const int fullmove = counters.fullmove_number < 1        ? 1
                       : counters.fullmove_number > 100000 ? 100000
                                                           : counters.fullmove_number;
  game.ply = 2 * (fullmove - 1) + (read.white_to_move ? 0 : 1);
  StartGameRecord(game);
  return true;
}

Move FindPonderMove(EngineSearches& searches, const Game& game) {
  Move& ponder_move = searches.ponder_move;
  if (ponder_move == 0) {
    // The table's move is looked up on a marked copy: the game's own flag
    // is the one its moves and end-of-game tests gave it, which a take-back's
    // replay gives it again.
    Position copy = game.position;
    MarkRepetition(copy, game.key_history);
    const Move stored = StoredMove(copy);
    if (!IsValidMove(game.position, stored)) return 0;
    ponder_move = stored;
  }
  return ponder_move;
}

bool StartPondering(Clock& clock, Game& game, EngineOutput& output, Move ponder_move) {
  // The modern mode's input thread sees every line; the default mode's test
  // of waiting input cannot ask every pipe.
  const bool noticed = VoiceLinesNoticed(output);
  if (!game.modes.ponder_enabled || game.force_mode || !noticed) return false;
  // Only a move of the legal list is made: a table move may be valid in
  // shape yet leave the mover's king attacked.
  if (!IsValidMove(game.position, ponder_move) || !IsLegalMove(game.position, ponder_move)) {
    ReportError(output, "Pondermove is not valid in this position");
    return false;
  }
  char text[8];
  printf(output.front_end ? "Hint: %s\n" : "Pondering move %s\n",
         ProtocolMoveText(*output.voice.voice, ponder_move, text));
  game.pondered_move = ponder_move;
  clock.thinking_start_ms = WallClockMs();
  return true;
}

void PonderAfterMove(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output) {
  if (FindPonderMove(searches, game) == 0 || !StartPondering(clock, game, output, searches.ponder_move))
    return;
  Position copy = game.position;
  MakeMove(copy, game.pondered_move, game.key_history);
  EngineSearch(searches, clock, copy, ClockLimits(clock, game, 1, game.modes.search_depth_limit));
}

Move ExpectedReply(const Game& game, Move ponder_move) {
  const Position& p = game.position;
  if (ponder_move != 0 && IsLegalMove(p, ponder_move)) return ponder_move;
  if (game.pondered_move != 0 && IsLegalMove(p, game.pondered_move)) return game.pondered_move;
  Position copy = p;
  MarkRepetition(copy, game.key_history);
  const Move stored = StoredMove(copy);
  return stored != 0 && IsLegalMove(p, stored) ? stored : 0;
}

Move MoveWithoutSearch(const Game& game) {
  Move moves[LEGAL_LIST_SIZE];
  const Move* const end = GenerateLegalMoves(game.position, moves);
  if (end == moves) return 0;
  // The table's move for the position is what the search would have tried
  // first; taken only when it is in the legal list.
  Position copy = game.position;
  MarkRepetition(copy, game.key_history);
  const Move stored = StoredMove(copy);
  for (const Move* it = moves; it != end; ++it) {
    if (*it == stored) return stored;
  }
  return moves[0];
}

void EngineTurn(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output) {
  if (!game.modes.search_pending) StartClock(clock, game.ply, output.front_end);
  clock.thinking_start_ms = clock.search_start_ms;
  const SearchResult result = EngineSearch(searches, clock, game.position,
                                           ClockLimits(clock, game, 0, game.modes.search_depth_limit));
  Move best = result.best_move;
  // The clock can stop the search before any root move has been searched to
  // the end; waiting for input would then lose on time, so the engine still
  // answers.
  if (best == 0 && !result.ended_by_input) best = MoveWithoutSearch(game);
  if (best == 0) {
    // Only a search ended by waiting input is resumed; no move for any
    // other reason (no legal move at the root) leaves nothing pending.
    game.modes.search_pending = result.ended_by_input ? 1 : 0;
    return;
  }
  AnswerMove(searches, clock, game, output, best);
}

void PlayEngineMove(Clock& clock, Game& game, EngineOutput& output, Move best) {
  game.modes.search_pending = 0;
  char text[8];
  printf("move %s\n", ProtocolMoveText(*output.voice.voice, best, text));
  StopClock(clock, output.front_end);
  PlayGameMove(game, output, best);
  if (!output.front_end && game.modes.auto_display) DrawBoard(game.position);
}

void AnswerMove(EngineSearches& searches, Clock& clock, Game& game, EngineOutput& output, Move best) {
  PlayEngineMove(clock, game, output, best);
  PonderAfterMove(searches, clock, game, output);
}
