// What both styles' root searches share: a thinking line reported to the
// observer (with the group's nodes), whether a root move is one the search
// may play (among "searchmoves", and not taken by an earlier line of a
// MultiPV iteration), whether the modern clock's soft limit has passed,
// after which no new iteration begins, and the repetition mark of a root.
#pragma once

#include "board/types.h"
#include "search/search_thread.h"

void ReportLine(SearchThread& t, int depth, int score, const Move* line, ThinkingEvent event, int rank = 1);
bool IsRootMoveAllowed(const SearchThread& t, Move m);
bool SoftLimitPassed(const SearchThread& t);

// Sets position.repeated when its key occurs earlier in history with the
// same side to move.
void MarkRepetition(Position& position, const uint64_t* history);
