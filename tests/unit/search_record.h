// A search record of a test's own: limits under which only the depth ends a
// search, and the record begun on a position so that single nodes can be
// searched at any ply, reporting to the engine's observer.
#pragma once

#include <memory>

#include "board/types.h"
#include "game/engine_search.h"
#include "movegen/attacks.h"
#include "search/search_thread.h"

// Never polled, so the tree is fixed.
inline SearchLimits FixedDepth(int max_depth, int engine_side) {
  SearchLimits limits = {};
  limits.poll_interval = 4000000000u;
  limits.poll_countdown = int64_t(1) << 62;
  limits.max_depth = max_depth;
  limits.engine_side = engine_side;
  return limits;
}

class SearchRecord {
 public:
  SearchRecord() : limits(FixedDepth(MAX_ITERATION_DEPTH, WHITE)), thread_(new SearchThread()) {}
  SearchThread& operator*() { return *thread_; }
  SearchThread* operator->() { return thread_.get(); }

  // A search of root begun under limits (the game's keys before it), with
  // the engine playing engine_side.
  void Begin(const Position& root, int engine_side) {
    limits.engine_side = engine_side;
    BeginSearch(*thread_, root, key_history, limits, EngineObserver());
  }
  // Puts p at ply with its check flag, as the search above it would.
  void Place(int ply, const Position& p) {
    thread_->positions[ply] = p;
    thread_->in_check[ply] = InCheck(p);
  }

  SearchLimits limits;  // read by the record's searches: kept here, beside it

 private:
  std::unique_ptr<SearchThread> thread_;
};
