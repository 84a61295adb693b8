// The modern mode's session (the program named "tarn", or --extended): the
// loop over the queued input lines, the search states a line can arrive
// in, and the steps that follow a line: the engine's turn, pondering and
// analysis. Each is a search that the lines arriving meanwhile either let
// go on or end, as their table row says; a line that changes nothing (a
// ping while pondering, "time", "hint", ".") is answered while the search
// goes on.
#pragma once

#include "board/types.h"
#include "protocol/command_table.h"

extern int extended_mode;       // the modern mode is on (set before start-up)
extern int post_thinking;       // "post" / "nopost": thinking lines on or off
extern int analyze_mode;        // between "analyze" and "exit"
extern long thinking_start_ms;  // wall clock when the current search began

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
  Next (*handler)(const CommandLine&);
  bool (*stops)(const CommandLine&);
};

// A protocol of the modern mode: its command table, whether it passes
// unknown words over and reads on (as UCI asks), and the engine's turn a
// THINK leads to.
struct Protocol {
  const ModernRow* table;
  bool skips_unknown_words;
  Next (*turn)();
};
// The protocol the next lines are read in (xboard at start-up).
void UseProtocol(const Protocol& protocol);

extern SearchState search_state;  // the search running while a line arrives

// Runs one search in a state; the poll answers the lines that come
// meanwhile. Returns what Iterate returns.
Move RunSearch(SearchState state, const Position& root, int ponder, int max_depth);
// Limits of the next searches beyond the clock and the depth: a node limit
// (0: none), the root moves it may play (count 0: all) and the best root
// moves it reports with lines of their own (MultiPV; 1: the best alone).
void SetSearchLimits(int64_t nodes, int move_count, const Move* moves, int lines);
// Stays in a search state after its search has ended by itself, answering
// lines, until a line ends it as it would end the search (or a handler
// asks for the end).
void HoldSearchUntilStopped(SearchState state);
// Whether the search has ended and is held (HoldSearchUntilStopped).
int SearchIsHeld();
// The xboard engine's turn: the clock, the search, the answer.
Next XboardTurn();

// Ends the running search at its next poll: a handler's request ("?",
// "easy" while pondering).
void StopSearch();
// Asks the engine's turn to answer with the best move found so far.
void RequestMoveNow();
// Whether the engine's own move is being searched and may be cut short.
int MoveNowRequested();

// The poll of a running search: takes the waiting lines that its state
// lets it answer at once, and answers 1 when the search must end (a line
// that needs it ended is waiting, or a handler asked for it).
int ModernPoll();
// Whether a search can see lines arrive at all: in xboard mode, or when
// standard input is a terminal. A search fed from a file or a pipe outside
// xboard mode runs to its own end, as in the default mode.
bool InputNoticed();
// Shortens the poll interval, so that lines are answered within a few
// milliseconds of arriving, whatever the search's speed.
void UseModernPollInterval();

// Whether the engine takes a draw offer now: its last search said it
// stands no better than level, after move 40.
bool EngineAcceptsDraw();
// "analyze": analysis of the game's position, and of every position the
// game comes to, until "exit".
void StartAnalysis();

// Waits, without taking it, for the next line or the end of input (for
// "pause"); returns at once when one is waiting.
void WaitForInput();

// Handles one line outside a search (tests and the fuzz targets call it
// directly; the loop calls it for every line it reads).
Next HandleModernLine(const char* line);
// Runs what follows a handled line (the engine's turn, pondering, analysis)
// as far as it goes without input; returns what comes next.
Next FinishModernLine(Next next);

// The loop of the modern mode; returns the exit status.
int ModernLoop();

// A new game from the start position: "new", "ucinewgame".
void StartNewGame();
// Game-level state of the session back to a new game's.
void NewModernGame();
// All of the session's state as at start-up, for tests and the fuzz
// targets that run many sessions in one process.
void ResetModernSession();

// The refused "setboard" state: until the next "new" or accepted
// "setboard" there is no position to play on.
extern int position_refused;

// The thinking line's time field: centiseconds since the search began (0
// in the default mode).
long ThinkingTime();
// Whether thinking lines are written ("nopost" turns them off).
int ThinkingShown();
