// Fuzz target: arbitrary bytes as the engine's standard input, read and
// handled line by line as the command loop does, with legal moves of the
// game typed between the lines, in and out of xboard and force mode.
//
// The first byte chooses the session's set-up; the rest is standard input.
//   bit 0  "xboard" first (searches then stop for the waiting input)
//   bit 1  "force" first
//   bit 2  "hard": pondering after the engine's moves
//   bit 3  "autodisplay"
//   bit 4  a short clock ("time 30": limits of zero)
//   bit 5  a legal move of the game after every line read
//   bit 6  the command loop itself instead of the checked line steps
//   bit 7  the engine's move searches two plies deep instead of one
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/engine_state.h"
#include "protocol/command_loop.h"
#include "tests/fuzz/fuzz_engine.h"
#include "tests/fuzz/input_limits.h"

namespace {

// A choice among the legal moves that the line's bytes decide.
unsigned LineHash(const char* line) {
  unsigned h = 2166136261u;
  for (const char* c = line; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
  return h;
}

void RunInput(const uint8_t* data, size_t size) {
  if (size == 0) return;
  ResetEngine();
  remove("hash");  // from an earlier input's "dumphash"
  // The searches are not what this target is after: one ply gives the
  // engine its move (and pondering the table's move when the line is too
  // short to hold one), pondering looks one ply deep, and an input may
  // still ask for two plies. Of the 64 MiB files of "dumphash", most stay
  // in memory.
  const unsigned flags = data[0];
  FuzzedEngine().game.modes.search_depth_limit = (flags & 128) ? 2 : 1;
  fuzz_ponder_depth = 1;
  fuzz_dump_period = 64;
  FeedStandardInput(data + 1, size - 1);

  if (flags & 1) Command("xboard");
  if (flags & 2) Command("force");
  if (flags & 4) Command("hard");
  if (flags & 8) Command("autodisplay");
  if (flags & 16) Command("time 30");

  if (flags & 64) {
    CommandLoop(FuzzedEngine());
    CheckGame();
    return;
  }
  char line[LINE_BUFFER_SIZE];
  while (!FuzzedEngine().quit_requested && ReadCommandLine(line)) {
    Command(line);
    if ((flags & 32) && !FuzzedEngine().quit_requested) PlayLegalMove(LineHash(line));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunInput(data, size);
  EndInput();
  return 0;
}
