// The recursive principal-variation alpha-beta search below the root.
#pragma once

#include "search/search_thread.h"

// How a node was reached, which decides what it may try: a node on the
// principal path (searched with the parent's open window) may deepen
// internally when it has no move to try first; a node searched with a null
// window, or anywhere below a null move, may not; the node right below a
// null move tries no null move of its own. One bit each: scout, no null.
enum NodeKind { PV_NODE = 0, SCOUT_NODE = 1, NULL_MOVE_CHILD = 3 };
constexpr int NODE_SCOUT = 1, NODE_NO_NULL = 2;
// The kind of a child searched with the node's own window: a scout below
// a scout, with its null move allowed again.
inline int ChildKind(int kind) { return kind & NODE_SCOUT; }

// The score of t.positions[ply] for its side to move within (alpha, beta),
// searched to the absolute depth limit end; a NodeKind. The window comes
// first, in the places the quiescence search takes it, so that a leaf
// hands its arguments on as they are; six arguments fit the registers.
int Search(SearchThread& t, int ply, int alpha, int beta, int end, int kind);
