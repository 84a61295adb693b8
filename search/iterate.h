// Iterative deepening and the root search: the search as the driver sees it.
#pragma once

#include "board/types.h"
#include "search/search_thread.h"

// What a search hands back.
struct SearchResult {
  Move best_move;       // 0 when ended by input, pondering, or with no legal move at the root
  Move line_move;       // the root line's first move when the search ended: the best so far, or 0
  Move ponder_move;     // the expected reply (the root line's second move) with best_move, else 0
  Move line_reply;      // the root line's second move when the search ended, or 0
  int selective_depth;  // the deepest ply the search reached
  int last_score;       // score of the last completed iteration, for the side to move
  // The iteration in progress when the search ended; one past the last
  // when every iteration ran.
  int iteration_depth;
  int stopped;         // ended by the clock or by waiting input
  int ended_by_input;  // a line waits: the driver reads it
  int pondering;       // ran without a time limit, as asked: no move, no report
  double branch_factor;
  SearchCounters counters;  // the thread's own
  // The nodes of every thread of the search (the helpers' as far as they
  // had got when the search ended; their caller adds what followed).
  int64_t all_nodes;
  // Nodes left to the next poll: the poll period runs on into the next search.
  int64_t poll_countdown;
};

// Searches a copy of position in t by iterative deepening under limits (up
// to limits.max_depth), reporting to observer. history holds the keys the
// position's repetition_start and repetition_end index (the game's); the
// search appends to a copy of its own. Nothing is printed here: the caller
// reports the end of the search from the result.
SearchResult Iterate(SearchThread& t, const Position& position, const uint64_t* history,
                     const SearchLimits& limits, const SearchObserver& observer);
int RootSearch(SearchThread& t, int depth);

// What both styles' root searches share: a thinking line reported to the
// observer (with the group's nodes), whether a root move is one the search
// may play (among "searchmoves", and not taken by an earlier line of a
// MultiPV iteration), and whether the modern clock's soft limit has passed,
// after which no new iteration begins.
void ReportLine(SearchThread& t, int depth, int score, const Move* line, ThinkingEvent event, int rank = 1);
bool IsRootMoveAllowed(const SearchThread& t, Move m);
bool SoftLimitPassed(const SearchThread& t);
// What a search that has ended in t tells its caller: the move, the reply
// to ponder on, the figures of the report after it.
SearchResult ResultOf(const SearchThread& t, const SearchLimits& limits);

// Sets position.repeated when its key occurs earlier in history with the
// same side to move.
void MarkRepetition(Position& position, const uint64_t* history);
// The same over the game's key history.
inline void MarkRepetition(Position& position) { MarkRepetition(position, key_history); }
