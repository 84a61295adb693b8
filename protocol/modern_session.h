// The modern mode's session (the program named "tarn", or --extended): the
// loop over the queued input lines, the search states a line can arrive
// in, and the steps that follow a line: the engine's turn, pondering and
// analysis. Each is a search that the lines arriving meanwhile either let
// go on or end, as their table row says; a line that changes nothing (a
// ping while pondering, "time", "hint", ".") is answered while the search
// goes on.
#pragma once

#include "board/types.h"
#include "game/engine_state.h"
#include "game/engine_voice.h"
#include "protocol/command_table.h"
#include "protocol/engine.h"
#include "search/iterate.h"

// What the loop does once a line has been handled.
enum class Next {
  INPUT,   // reads the next line (analysing first, in analyze mode)
  THINK,   // the engine's turn, then pondering
  PONDER,  // pondering on the expected reply
};

// A row of a modern command table: the word (the line's first token), what
// the command does in each state, and its handler. The last row has no
// word and takes every other line; its `stops` tells, for such a line,
// whether a running search must end for it (a legal move) or not (an
// unknown command, which is only answered).
struct ModernRow {
  const char* word;
  Effect idle, thinking, pondering, analysing;
  Next (*handler)(Engine& engine, const CommandLine& command);
  bool (*stops)(const Engine& engine, const CommandLine& command);
};

// A protocol of the modern mode: its command table, whether it passes
// unknown words over and reads on (as UCI asks), the engine's turn a THINK
// leads to (none where a command runs its search from its own handler, as
// UCI's "go" does), and the voice the engine speaks in.
struct Protocol {
  const ModernRow* table;
  bool skips_unknown_words;
  Next (*turn)(Engine& engine);
  const EngineVoice* voice;
  // How a line too long to take is refused (printf form; its one %d is the
  // longest line taken).
  const char* overlong_line_form;
  // The command answered at once during a search even behind a line that
  // waits for the search's end (UCI's "isready"), or none: everything
  // keeps its order.
  const char* answered_out_of_turn;
};
// The protocol the next lines are read in and the engine speaks in (xboard
// at start-up).
void UseProtocol(Engine& engine, const Protocol& protocol);

// The limits of a modern search of the game: the clock's as it stands
// (pondering: without a time limit) up to max_depth, under the modern clock's rule,
// with one line. A protocol's turn adds what its command asks for (a node
// limit, the root moves, the lines of MultiPV).
SearchLimits ModernLimits(const Clock& clock, const Game& game, int pondering, int max_depth);
// Runs one search in a state within its limits (its polls made often
// enough for the modern mode and its node limit); the poll answers the
// lines that come meanwhile. Returns the search's result.
SearchResult RunSearch(Engine& engine, SearchState state, const Position& root, SearchLimits limits);
// Stays in a search state after its search has ended by itself, answering
// lines, until a line ends it as it would end the search (or a handler
// asks for the end).
void HoldSearchUntilStopped(Engine& engine, SearchState state);
// Whether the search has ended and is held (HoldSearchUntilStopped).
int SearchIsHeld(const Engine& engine);
// The xboard engine's turn: the clock, the search, the answer.
Next XboardTurn(Engine& engine);

// Ends the running search at its next poll: a handler's request ("?",
// "easy" while pondering).
void StopSearch(Engine& engine);
// Asks the engine's turn to answer with the best move found so far.
void RequestMoveNow(Engine& engine);
// Whether the engine's own move is being searched and may be cut short.
int MoveNowRequested(const Engine& engine);

// The poll of a running search: takes the waiting lines that its state
// lets it answer at once, and answers 1 when the search must end (a line
// that needs it ended is waiting, or a handler asked for it).
int ModernPoll(Engine& engine);
// The engine a modern voice speaks for: the listener it was chosen with
// (UseProtocol).
Engine& ListeningEngine(const EngineOutput& output);
// The same poll as a modern voice's input test.
int ModernPollOf(const EngineOutput& output);
// A modern voice's test of whether a search can see lines arrive.
bool ModernLinesNoticed(const EngineOutput& output);
// Shortens a search's poll interval, so that lines are answered within a
// few milliseconds of arriving at the search's speed of nps nodes a second.
void UseModernPollInterval(SearchLimits& limits, unsigned long nps);

// Whether the engine takes a draw offer now: its last search said it
// stands no better than level, after move 40.
bool EngineAcceptsDraw(const Engine& engine);
// "analyze": analysis of the game's position, and of every position the
// game comes to, until "exit".
void StartAnalysis(Engine& engine);

// Waits, without taking it, for the next line or the end of input (for
// "pause"); returns at once when one is waiting.
void WaitForInput(Engine& engine);

// Handles one line outside a search (tests and the fuzz targets call it
// directly; the loop calls it for every line it reads).
Next HandleModernLine(Engine& engine, const char* line);
// Runs what follows a handled line (the engine's turn, pondering, analysis)
// as far as it goes without input; returns what comes next.
Next FinishModernLine(Engine& engine, Next next);

// The loop of the modern mode on the lines of `input`, which the engine's
// handlers and its searches' polls look at too; returns the exit status.
int ModernLoop(Engine& engine, InputQueue& input);

// A new game from the start position: "new", "ucinewgame".
void StartNewGame(Engine& engine);
// Game-level state of the session back to a new game's.
void NewModernGame(Engine& engine);
// All of the session's state as at start-up, for tests and the fuzz
// targets that run many sessions in one process (with ResetUci for UCI's);
// modern: the session speaks xboard's modern voice, else the default one.
void ResetModernSession(Engine& engine, bool modern);

// The thinking line's time field: centiseconds since the search began.
long ThinkingTime(const Clock& clock);
