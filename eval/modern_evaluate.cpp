// The modern evaluation: the terms of eval/modern_terms.h summed with a
// weight vector, the middlegame and endgame sums blended by the phase.
// Compiled twice, once for processors with a population-count instruction.
#include "eval/modern_evaluate.h"

#include "eval/evaluate.h"
#include "eval/modern_terms.h"

namespace {

// Adds up the weights of the terms it is handed, the two values apart
// (any vector) or packed in one word (the shipped one).
struct WeightSum {
  const WeightPair* weights;
  int mg = 0, eg = 0;
  __attribute__((always_inline)) void Add(int index, int count) {
    mg += weights[index].mg * count;
    eg += weights[index].eg * count;
  }
  int Middlegame() const { return mg; }
  int Endgame() const { return eg; }
};
struct PackedSum {
  const uint32_t* weights;
  uint32_t sum = 0;
  __attribute__((always_inline)) void Add(int index, int count) { sum += weights[index] * uint32_t(count); }
  int Middlegame() const { return PackedMiddlegame(sum); }
  int Endgame() const { return PackedEndgame(sum); }
};

// Far enough from the mate scores that no evaluation is taken for one.
constexpr int EVALUATION_BOUND = MATE_THRESHOLD - 1000;

// The pawn structure's terms from a cache of their packed sums.
struct CachedPawns {
  ModernPawnCache* cache;
  template <class Count>
  __attribute__((always_inline)) Bitboard Of(const Position& p, PackedSum& sum) const {
    ModernPawnEntry& entry = cache->entries[p.pawn_hash_key & (MODERN_PAWN_ENTRIES - 1)];
    if (entry.white_pawns != p.white_pawns || entry.black_pawns != p.black_pawns) {
      PackedSum fresh{sum.weights};
      entry.passed = modern_terms::PawnStructure<Count>(p, fresh);
      entry.sum = fresh.sum;
      entry.white_pawns = p.white_pawns;
      entry.black_pawns = p.black_pawns;
    }
    sum.sum += entry.sum;
    return entry.passed;
  }
};

template <class Count, class Sum, class Pawns = modern_terms::FreshPawns>
__attribute__((always_inline)) inline int Blend(const Position& p, Sum sum, const Pawns& pawns = Pawns()) {
  const int phase = modern_terms::CollectTerms<Count>(p, sum, pawns);
  int score = (sum.Middlegame() * phase + sum.Endgame() * (MAX_PHASE - phase)) / MAX_PHASE;
  if (score > EVALUATION_BOUND) score = EVALUATION_BOUND;
  if (score < -EVALUATION_BOUND) score = -EVALUATION_BOUND;
  return p.white_to_move ? score : -score;
}

template <class Sum, class Pawns = modern_terms::FreshPawns>
__attribute__((target("popcnt"))) int BlendWithPopcount(const Position& p, Sum sum,
                                                        const Pawns& pawns = Pawns()) {
  return Blend<modern_terms::HardwareCount>(p, sum, pawns);
}

template <class Sum, class Pawns = modern_terms::FreshPawns>
__attribute__((noinline)) int BlendPortable(const Position& p, Sum sum, const Pawns& pawns = Pawns()) {
  return Blend<modern_terms::PortableCount>(p, sum, pawns);
}

}  // namespace

int ModernEvaluateWith(const Position& position, const ModernWeights& weights) {
  const WeightSum sum{weights.term};
  return hardware_popcount ? BlendWithPopcount(position, sum) : BlendPortable(position, sum);
}

int ModernEvaluate(const Position& position) {
  const PackedSum sum{packed_modern_weights.term};
  return hardware_popcount ? BlendWithPopcount(position, sum) : BlendPortable(position, sum);
}

int ModernEvaluate(const Position& position, ModernPawnCache& cache) {
  const PackedSum sum{packed_modern_weights.term};
  const CachedPawns pawns{&cache};
  return hardware_popcount ? BlendWithPopcount(position, sum, pawns) : BlendPortable(position, sum, pawns);
}

void ClearModernPawnCache(ModernPawnCache& cache) {
  for (ModernPawnEntry& entry : cache.entries) entry = {0, 0, 0, 0};
}

namespace {

struct TermCounter {
  int32_t* counts;
  void Add(int index, int count) { counts[index] += count; }
};

}  // namespace

int CountModernTerms(const Position& position, int32_t* counts) {
  for (int i = 0; i < MODERN_WEIGHT_COUNT; ++i) counts[i] = 0;
  TermCounter counter{counts};
  return modern_terms::CollectTerms<modern_terms::PortableCount>(position, counter);
}
