// Fuzz target: sequences of moves, "undo", "remove" and "setboard" in the
// extended mode, mixed with the commands that start the engine thinking or
// reset the game. The harness keeps its own stack of the game's positions:
// a take-back must give back exactly the position (keys and repetition
// stretch included) that stood that many plies before, a refused
// "setboard" must change nothing, and every position must be consistent.
//
// The first byte chooses the set-up:
//   bit 0  "xboard" first
//   bit 1  "hard": pondering after the engine's moves
//   bit 2  "force" first
//   bit 3  a short clock ("time 30")
//   bit 4  the engine's searches two plies deep instead of one
// Then each byte is one step (its low four bits), some taking the next byte
// as their argument:
//   0-4   a legal move of the game, chosen by the next byte
//   5     "undo"            6  "remove"
//   7     "setboard" with a FEN of the table below, chosen by the next byte
//   8     "setboard" with the FEN of the game's own position
//   9     "go"              10 "force"            11 "?"
//   12-15 a command of the second table, chosen by the next byte
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/engine_state.h"
#include "game/notation.h"
#include "movegen/generate.h"
#include "protocol/modern_session.h"
#include "tests/fuzz/fuzz_engine.h"
#include "tests/fuzz/input_limits.h"

namespace {

const char* const FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",
    "k7/8/1Q6/8/8/8/8/7K b - - 0 1",
    "8/P6k/8/8/8/8/6Kp/8 w - - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 98 70",
    "4k3/8/8/8/8/8/8/4K2R w K - 99 80",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/8/8/8/8/8/8/8 w - - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",
};
constexpr unsigned FEN_COUNT = sizeof FENS / sizeof FENS[0];

const char* const COMMANDS[] = {"new",  "white",  "black", "hard",   "easy", "analyze",
                                "exit", "ping 7", "sd 2",  "st 1",   "post", "nopost",
                                "hint", "xboard", "undo",  "remove", ".",    "level 40 0:30 0.5"};
constexpr unsigned COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

// A game state as the harness saw it.
struct State {
  Position position;
  std::vector<uint64_t> keys;
  int ply;
};
std::vector<State> states;

State Current() {
  const Position& p = FuzzedEngine().game.position;
  return {p,
          std::vector<uint64_t>(FuzzedEngine().game.key_history + p.repetition_start,
                                FuzzedEngine().game.key_history + p.repetition_end),
          FuzzedEngine().game.ply};
}

bool IsCurrent(const State& s) {
  const State now = Current();
  return s.ply == now.ply && SamePosition(s.position, s.keys.data(), int(s.keys.size()), now.position,
                                          now.keys.data(), int(now.keys.size()));
}

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

// The step being checked between its line and the loop's answer.
int take_back = 0;    // plies of an "undo" or "remove"
Move typed_move = 0;  // a move typed by the harness
bool setboard_valid = false;
bool restart_always = false;  // "new" rather than "white" or "black"
// A refused setboard leaves no position to play on: moves are illegal and
// nothing is taken back until "new" or a setboard that is taken.
bool refused = false;
Position setboard_read;

void AfterTakeBack() {
  if (refused) {
    if (!IsCurrent(states.back())) Fail("a take-back changed the game after a refused setboard");
    return;
  }
  const size_t back = size_t(take_back) < states.size() - 1 ? size_t(take_back) : states.size() - 1;
  states.resize(states.size() - back);
  if (!IsCurrent(states.back())) Fail("a take-back did not give back the earlier position");
}

void AfterTypedMove() {
  if (refused) {
    if (!IsCurrent(states.back())) Fail("a move was played after a refused setboard");
    return;
  }
  Position expected = states.back().position;
  MakeMoveUnrecorded(expected, typed_move);
  if (FuzzedEngine().game.position.hash_key != expected.hash_key ||
      memcmp(FuzzedEngine().game.position.board, expected.board, sizeof expected.board) != 0)
    Fail("a typed move did not give its position");
  states.push_back(Current());
}

void AfterSetBoard() {
  refused = !setboard_valid;
  if (setboard_valid) {
    if (FuzzedEngine().game.position.hash_key != setboard_read.hash_key ||
        memcmp(FuzzedEngine().game.position.board, setboard_read.board, sizeof setboard_read.board) != 0)
      Fail("setboard did not set the position of its FEN");
    states.assign(1, Current());
  } else if (!IsCurrent(states.back())) {
    Fail("a refused setboard changed the game");
  }
}

// "new" starts the game record afresh, and so do "white" and "black" when
// they change the side to move; otherwise the moves before them stay.
void AfterRestart() {
  if (restart_always) refused = false;
  if (restart_always || FuzzedEngine().game.position.white_to_move != states.back().position.white_to_move)
    states.assign(1, Current());
  else if (!IsCurrent(states.back())) Fail("a side command changed the game without changing the side");
}

// After the loop's own step: the engine may have answered with a move.
void AfterStep() {
  CheckConsistent(FuzzedEngine().game.position);
  if (IsCurrent(states.back())) return;
  if (FuzzedEngine().game.ply == states.back().ply + 1) {
    states.push_back(Current());
    return;
  }
  Fail("the game changed without a move");
}

void Step(const char* line, void (*after_line)()) {
  Command(line, after_line);
  if (FuzzedEngine().quit_requested) return;
  AfterStep();
}

void SetBoard(const char* fen) {
  char line[200];
  snprintf(line, sizeof line, "setboard %s", fen);
  setboard_valid = ReadFen(fen, setboard_read) && HasPlayableMaterial(setboard_read);
  Step(line, AfterSetBoard);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ResetExtendedEngine();
  const unsigned flags = data[0];
  FuzzedEngine().game.modes.search_depth_limit = (flags & 16) ? 2 : 1;
  fuzz_ponder_depth = 1;
  states.assign(1, Current());
  refused = false;
  if (flags & 1) Step("xboard", nullptr);
  if (flags & 2) Step("hard", nullptr);
  if (flags & 4) Step("force", nullptr);
  if (flags & 8) Step("time 30", nullptr);

  for (size_t i = 1; i < size && !FuzzedEngine().quit_requested; ++i) {
    const unsigned op = data[i] & 15;
    const unsigned argument = i + 1 < size ? data[i + 1] : 0;
    if (op <= 4 || op == 7 || op >= 12) ++i;
    if (op <= 4) {
      Move moves[256];
      const Move* const end = GenerateLegalMoves(FuzzedEngine().game.position, moves);
      if (end == moves) continue;
      typed_move = moves[argument % unsigned(end - moves)];
      char text[8];
      Step(CoordinateText(typed_move, text), AfterTypedMove);
    } else if (op == 5 || op == 6) {
      take_back = op == 5 ? 1 : 2;
      Step(op == 5 ? "undo" : "remove", AfterTakeBack);
    } else if (op == 7) {
      SetBoard(FENS[argument % FEN_COUNT]);
    } else if (op == 8) {
      char fen[FEN_BUFFER_SIZE];
      WriteFen(FuzzedEngine().game.position, FuzzedEngine().game.ply / 2 + 1, fen);
      const State before = Current();
      SetBoard(fen);
      if (!setboard_valid) Fail("the FEN of the game's own position was refused");
      if (memcmp(before.position.board, FuzzedEngine().game.position.board,
                 sizeof FuzzedEngine().game.position.board) != 0 ||
          before.position.hash_key != FuzzedEngine().game.position.hash_key)
        Fail("setboard of the game's own FEN gave another position");
    } else if (op == 9) {
      Step("go", nullptr);
    } else if (op == 10) {
      Step("force", nullptr);
    } else if (op == 11) {
      Step("?", nullptr);
    } else {
      const char* command = COMMANDS[argument % COMMAND_COUNT];
      const bool restarts = !strcmp(command, "new") || !strcmp(command, "white") || !strcmp(command, "black");
      if (!strcmp(command, "undo") || !strcmp(command, "remove")) {
        take_back = command[0] == 'u' ? 1 : 2;
        Step(command, AfterTakeBack);
      } else if (restarts) {
        restart_always = command[0] == 'n';
        Step(command, AfterRestart);
      } else {
        Step(command, nullptr);
      }
    }
  }
  // What the input allocated is freed within it: libFuzzer runs an input
  // once more, looking for a leak, whenever it frees less than it allocated.
  states.clear();
  EndInput();
  return 0;
}
