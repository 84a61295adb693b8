// Fuzz target: arbitrary text as the FEN of the extended mode's "setboard",
// in the states a front end sends it in, followed by play from the
// position. A FEN that the reader takes must become the game (every derived
// field consistent, the side not to move not in check, the move counts of
// the two legal-move routines equal, no move to take back); one it refuses
// must change nothing. The engine then searches, plays and takes back from
// the new position.
//
// The first byte chooses:
//   bit 0  "xboard" first
//   bit 1  "force" first
//   bit 2  "hard": pondering after the engine's moves
//   bit 3  "analyze" before the setboard
//   bit 4  a legal move of the game before the setboard
//   bit 5  "go" after it
//   bit 6  a legal move, "undo" and "remove" after it
// The rest, up to its first line end, is the text after "setboard ".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/new_game.h"
#include "game/engine_state.h"
#include "game/game_record.h"
#include "movegen/generate.h"
#include "protocol/command_loop.h"
#include "protocol/modern_session.h"
#include "tests/fuzz/fuzz_engine.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

// What the FEN should do, for the check right after the line.
bool valid = false;
Position read, before;
uint64_t before_key = 0;

void AfterSetBoard() {
  const Position& now = FuzzedEngine().game.position;
  if (valid) {
    if (memcmp(now.board, read.board, sizeof read.board) != 0 || now.hash_key != read.hash_key ||
        now.white_to_move != read.white_to_move || RecordedMoves(FuzzedEngine().game) != 0)
      Fail("setboard did not set the position of its FEN");
    Move moves[256];
    const int listed = int(GenerateLegalMoves(now, moves) - moves);
    if (listed != CountLegalMoves(now)) Fail("the two legal-move routines disagree");
  } else if (memcmp(now.board, before.board, sizeof now.board) != 0 || now.hash_key != before.hash_key ||
             FuzzedEngine().game.key_history[now.repetition_end - 1] != before_key) {
    Fail("a refused setboard changed the game");
  }
  CheckConsistent(now);
}

void RunInput(const uint8_t* data, size_t size) {
  if (size == 0) return;
  ResetExtendedEngine();
  const unsigned flags = data[0];

  char line[LINE_BUFFER_SIZE];
  const char prefix[] = "setboard ";
  size_t length = 0;
  while (length + 1 < size && length + sizeof prefix < sizeof line && data[1 + length] != '\n' &&
         data[1 + length] != '\r' && data[1 + length] != '\0')
    ++length;
  memcpy(line, prefix, sizeof prefix - 1);
  memcpy(line + sizeof prefix - 1, data + 1, length);
  line[sizeof prefix - 1 + length] = '\0';
  const char* const fen = line + sizeof prefix - 1;

  if (flags & 1) Command("xboard");
  if (flags & 2) Command("force");
  if (flags & 4) Command("hard");
  if (flags & 8) Command("analyze");
  if (flags & 16) PlayLegalMove(unsigned(length));
  if (FuzzedEngine().quit_requested) return;

  valid = ReadFen(fen, read) && HasPlayableMaterial(read);
  before = FuzzedEngine().game.position;
  before_key = FuzzedEngine().game.key_history[before.repetition_end - 1];
  Command(line, AfterSetBoard);
  if (FuzzedEngine().quit_requested) return;

  if (flags & 32) Command("go");
  if (flags & 64) {
    PlayLegalMove(flags);
    Command("undo");
    Command("remove");
  }
  CheckConsistent(FuzzedEngine().game.position);
  return;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunInput(data, size);
  // The log files' buffers are freed within the input: libFuzzer runs an
  // input once more, looking for a leak, whenever it frees less than it
  // allocated.
  EndInput();
  return 0;
}
