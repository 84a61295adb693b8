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
  SearchRecord() : limits(FixedDepth(MAX_ITERATION_DEPTH, WHITE)), thread_(new SearchThread()) {
    thread_->pawn_table = pawn_table_.get();
  }
  SearchThread& operator*() { return *thread_; }
  SearchThread* operator->() { return thread_.get(); }

  // A search of root begun under limits, with the engine playing
  // engine_side; history holds the keys before it (none given: the root's
  // own key alone).
  void Begin(const Position& root, int engine_side, const uint64_t* history = nullptr) {
    limits.engine_side = engine_side;
    if (history == nullptr) {
      root_key_[root.repetition_end - 1] = root.hash_key;
      history = root_key_.get();
    }
    BeginSearch(*thread_, root, history, limits, EngineObserver());
  }
  // Puts p at ply with its check flag, as the search above it would.
  void Place(int ply, const Position& p) {
    thread_->positions[ply] = p;
    thread_->in_check[ply] = InCheck(p);
  }

  SearchLimits limits;  // read by the record's searches: kept here, beside it

 private:
  std::unique_ptr<SearchThread> thread_;
  std::unique_ptr<uint64_t[]> root_key_{new uint64_t[KEY_HISTORY_SIZE]()};
  // The record's pawn table, empty.
  std::unique_ptr<PawnHashEntry[]> pawn_table_{new PawnHashEntry[PAWN_HASH_SIZE]()};
};
