// Game flow: game moves with their result claims, the engine's turn (clock,
// search, answer) and pondering on the expected reply.
#include "driver/game_flow.h"

#include <cstdio>

#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "driver/clock.h"
#include "driver/diagnostics.h"
#include "driver/engine_search.h"
#include "driver/engine_state.h"
#include "driver/extended_protocol.h"
#include "driver/game_record.h"
#include "driver/log_files.h"
#include "driver/notation.h"
#include "driver/platform.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "search/hash_table.h"
#include "search/iterate.h"

void KeepGameHistoryBounded() {
  Position& p = game_position;
  if (p.repetition_end - p.repetition_start <= GAME_HISTORY_KEEP) return;
  const int first = p.repetition_end - GAME_HISTORY_KEEP;
  for (int i = 0; i < GAME_HISTORY_KEEP; ++i) key_history[i] = key_history[first + i];
  p.repetition_start = 0;
  p.repetition_end = GAME_HISTORY_KEEP;
}

void AdvanceGame(Move m) {
  Position& p = game_position;
  MakeMove(p, m);
  ++game_ply;
  if (p.repetition_end == p.repetition_start + 1) {
    key_history[0] = key_history[p.repetition_start];
    p.repetition_start = 0;
    p.repetition_end = 1;
  }
  KeepGameHistoryBounded();
}

namespace {

// A result claim; the game is over, so the engine stops playing.
int ClaimResult(const char* result, const char* reason) {
  // Analysis plays no game: its moves end nothing.
  if (!analyze_mode) printf(extended_mode ? "%s {%s}\n" : "%s (%s)\n", result, reason);
  RecordGameEnd(force_mode);
  force_mode = 1;
  return 1;
}

// The move a pondering search works on, kept for resuming it and for hints.
Move pondered_move = 0;
int ponder_interrupted = 0;

}  // namespace

int PlayGameMove(Move m) {
  AdvanceGame(m);
  RecordGameMove(m);

  char text[8];
  LogPrintf("%s\n", CoordinateText(m, text));
  return ClaimGameEnd();
}

int ClaimGameEnd() {
  Position& p = game_position;
  Move moves[LEGAL_LIST_SIZE];
  if (GenerateLegalMoves(p, moves) == moves) {
    if (!InCheck(p)) return ClaimResult("1/2-1/2", "Stalemate");
    if (!p.white_to_move) return ClaimResult("1-0", "White mates");
    return ClaimResult("0-1", "Black mates");
  }
  if (IsDraw(p)) return ClaimResult("1/2-1/2", "Draw by repetition");
  return 0;
}

int SetSideToMove(int white) {
  Position& p = game_position;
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
  key_history[0] = p.hash_key;
  p.repetition_start = 0;
  p.repetition_end = 1;
  p.repeated = 0;
  // Moves before the switch cannot be replayed onto it.
  StartGameRecord();
  return 1;
}

void PonderAfterMove() {
  if (ponder_move == 0) {
    // The table's move is looked up on a marked copy: the game's own flag
    // is the one its moves and end-of-game tests gave it, which a take-back's
    // replay gives it again.
    Position copy = game_position;
    MarkRepetition(copy);
    const Move stored = StoredMove(copy);
    if (!IsValidMove(game_position, stored)) return;
    ponder_move = stored;
    if (ponder_move == 0) return;
  }
  if (!ponder_enabled || force_mode || !InputCanBePolled()) return;
  // Only a move of the legal list is made: a table move may be valid in
  // shape yet leave the mover's king attacked.
  if (!IsValidMove(game_position, ponder_move) || !IsLegalMove(game_position, ponder_move)) {
    ReportError("Pondermove is not valid in this position");
    return;
  }
  char text[8];
  printf(xboard_mode ? "Hint: %s\n" : "Pondering move %s\n", MoveText(ponder_move, text));
  pondered_move = ponder_move;
  thinking_start_ms = WallClockMs();
  Position copy = game_position;
  MakeMove(copy, ponder_move);
  EngineSearch(copy, 1);
  ponder_interrupted = last_search.ended_by_input;
}

int PonderingInterrupted() { return ponder_interrupted; }

void ResumePondering() {
  ponder_interrupted = 0;
  if (!ponder_enabled || force_mode || !IsLegalMove(game_position, pondered_move)) return;
  // Lines that came together ("time", "otim", the move) are read first: a
  // search begun now would notice them only at its first poll.
  if (InputWaiting()) {
    ponder_interrupted = 1;
    return;
  }
  Position copy = game_position;
  MakeMove(copy, pondered_move);
  EngineSearch(copy, 1);
  ponder_interrupted = last_search.ended_by_input;
}

void ForgetPondering() { ponder_interrupted = 0; }

Move ExpectedReply() {
  if (ponder_move != 0 && IsLegalMove(game_position, ponder_move)) return ponder_move;
  if (pondered_move != 0 && IsLegalMove(game_position, pondered_move)) return pondered_move;
  Position copy = game_position;
  MarkRepetition(copy);
  const Move stored = StoredMove(copy);
  return stored != 0 && IsLegalMove(game_position, stored) ? stored : 0;
}

Move MoveWithoutSearch() {
  Move moves[LEGAL_LIST_SIZE];
  const Move* const end = GenerateLegalMoves(game_position, moves);
  if (end == moves) return 0;
  // The table's move for the position is what the search would have tried
  // first; taken only when it is in the legal list.
  Position copy = game_position;
  MarkRepetition(copy);
  const Move stored = StoredMove(copy);
  for (const Move* it = moves; it != end; ++it) {
    if (*it == stored) return stored;
  }
  return moves[0];
}

void EngineTurn() {
  if (!search_pending) StartClock();
  thinking_start_ms = search_start_ms;
  Move best = EngineSearch(game_position, 0);
  // The clock can stop the search before any root move has been searched to
  // the end; waiting for input would then lose on time, so the engine still
  // answers.
  if (best == 0 && !last_search.ended_by_input) best = MoveWithoutSearch();
  if (best == 0) {
    // Only a search ended by waiting input is resumed; no move for any
    // other reason (no legal move at the root) leaves nothing pending.
    search_pending = last_search.ended_by_input ? 1 : 0;
    return;
  }
  AnswerMove(best);
}

void AnswerMove(Move best) {
  search_pending = 0;
  char text[8];
  printf("move %s\n", MoveText(best, text));
  StopClock();
  PlayGameMove(best);
  if (!xboard_mode && auto_display) DrawBoard(game_position);
  // Pings that came while the engine was on move are answered once it has
  // moved; pondering does not hold them back.
  AnswerPendingPings();
  PonderAfterMove();
}
