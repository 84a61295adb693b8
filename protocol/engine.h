// The engine one program runs: the records of its state, made once by main
// and handed to the loop of its mode and from there to every command's
// handler, so that the way of a command reads as handler(engine, line).
#pragma once

#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_voice.h"
#include "game/game_record.h"
#include "protocol/session_state.h"
#include "protocol/settings.h"

struct InputQueue;
struct Protocol;
extern const Protocol XBOARD_PROTOCOL;

struct Engine {
  Engine() { search.output = &output; }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  int quit_requested = 0;  // "quit": the loop ends after this line
  // The modern mode's dialect: the table its lines are read by and the
  // voice the engine answers in (xboard at start-up; UCI after "uci").
  const Protocol* protocol = &XBOARD_PROTOCOL;
  // The engine's clock: the time control, the time left and the limits of
  // the move being searched.
  Clock clock;
  // The values of the options a front end sets (Hash, Threads, MultiPV,
  // Move Overhead, the playing level, resigning, the log files).
  Settings settings;
  // The modern session between its lines: the search running, the refused
  // position, the draw and resign outlook, the analysis.
  SessionState session;
  // What each dialect keeps of its own.
  XboardState xboard;
  UciState uci;

  // The game being played: its position and key history, its plies, the
  // side the engine plays, force mode and the record of its moves.
  Game game;
  // The engine's searches: the thread that decides and its helpers, the
  // limits of the search running, the reply the last search expects.
  EngineSearches search;
  // Where the engine speaks and writes: the voice of the protocol in use
  // (with this engine as its listener), the game log and the error file.
  EngineOutput output;
  // The modern mode's queue of input lines, which main makes and hands to
  // the loop (ModernLoop); none in the default mode.
  InputQueue* input = nullptr;
};
