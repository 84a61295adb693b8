// The modern evaluation's tuner (Texel's method): over positions with the
// results of the games they came from, minimises the mean squared error
// between the game result and sigmoid(K * evaluation), K fitted first to
// the starting weights. The evaluation is linear in its weights, so each
// position is read once into its term counts (eval/modern_evaluate.h's
// CountModernTerms, the evaluation's own code) and the weights are fitted
// by full-batch gradient descent (Adam) on those counts. Writes the tuned
// vector as C++ source in the form of eval/modern_weights.cpp.
//
//   tune [--epochs N] [--rate R] [--prior L] [--threads N] [--out FILE] POSITIONS...
//
// POSITIONS: lines "FEN;result" (scripts/make-tuning-data). Every tenth
// block of a thousand lines (a game's positions lie together) is held out
// and its error reported beside the training error; the weights written
// are those of the epoch with the least held-out error (checked every ten
// epochs), so that a long run does not hand back a fit to the training
// positions' noise. The positions of one game share its result, so a few
// thousand games give far fewer independent samples than their positions
// suggest, and a loose fit overfits them early.
// Starts from the shipped weights; --out defaults to modern_weights.cpp in
// the working directory. --prior adds L times the squared distance of each
// weight from its starting value to the error, so that a term that few
// positions show keeps near its start rather than fitting their noise
// (default 1e-7: looser fits of self-play games lost games to it).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "board/fen.h"
#include "eval/modern_evaluate.h"
#include "eval/modern_weights.h"
#include "game/engine_tables.h"

namespace {

constexpr int N = MODERN_WEIGHT_COUNT;

// The positions as term counts: for position i, the terms
// entries[first[i]] .. entries[first[i + 1] - 1].
struct Entry {
  uint16_t index;
  int16_t count;
};
struct Data {
  std::vector<Entry> entries;
  std::vector<uint32_t> first{0};
  std::vector<float> result;
  std::vector<float> phase;  // middlegame share, phase / MAX_PHASE
  size_t size() const { return result.size(); }
};

bool ReadPositions(const char* path, Data& train, Data& held) {
  FILE* in = std::fopen(path, "r");
  if (!in) {
    std::fprintf(stderr, "tune: cannot read %s\n", path);
    return false;
  }
  char line[512];
  long number = 0, refused = 0;
  int32_t counts[N];
  while (std::fgets(line, sizeof line, in)) {
    char* semicolon = std::strchr(line, ';');
    if (!semicolon) {
      ++refused;
      continue;
    }
    *semicolon = 0;
    char* end = nullptr;
    const double result = std::strtod(semicolon + 1, &end);
    Position p;
    if ((result != 0 && result != 0.5 && result != 1) || end == semicolon + 1 || !ReadFen(line, p)) {
      ++refused;
      continue;
    }
    Data& data = number++ / 1000 % 10 == 9 ? held : train;
    const int phase = CountModernTerms(p, counts);
    for (int i = 0; i < N; ++i)
      if (counts[i]) data.entries.push_back({uint16_t(i), int16_t(counts[i])});
    data.first.push_back(uint32_t(data.entries.size()));
    data.result.push_back(float(result));
    data.phase.push_back(float(phase) / MAX_PHASE);
  }
  std::fclose(in);
  if (refused) std::fprintf(stderr, "tune: %ld lines of %s not read\n", refused, path);
  return true;
}

struct Weights {
  double mg[N], eg[N];
};

inline double Evaluate(const Data& d, size_t i, const Weights& w) {
  double mg = 0, eg = 0;
  for (uint32_t e = d.first[i]; e < d.first[i + 1]; ++e) {
    mg += w.mg[d.entries[e].index] * d.entries[e].count;
    eg += w.eg[d.entries[e].index] * d.entries[e].count;
  }
  return mg * d.phase[i] + eg * (1 - d.phase[i]);
}

inline double Sigmoid(double k, double score) { return 1 / (1 + std::exp(-k * score)); }

// Runs work(begin, end, slot) on `threads` slices of [0, size).
template <class Work>
void Parallel(size_t size, int threads, Work work) {
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([=] { work(size * t / threads, size * (t + 1) / threads, t); });
  for (std::thread& thread : pool) thread.join();
}

double MeanError(const Data& d, const Weights& w, double k, int threads) {
  std::vector<double> sums(threads, 0.0);
  Parallel(d.size(), threads, [&](size_t begin, size_t end, int slot) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) {
      const double error = d.result[i] - Sigmoid(k, Evaluate(d, i, w));
      sum += error * error;
    }
    sums[slot] = sum;
  });
  double total = 0;
  for (double s : sums) total += s;
  return d.size() ? total / double(d.size()) : 0;
}

// The K of least error for the given weights: a golden-section search.
double FitK(const Data& d, const Weights& w, int threads) {
  double low = 0.0005, high = 0.05;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < 40; ++step) {
    const double a = high - ratio * (high - low), b = low + ratio * (high - low);
    if (MeanError(d, w, a, threads) < MeanError(d, w, b, threads)) high = b;
    else low = a;
  }
  return (low + high) / 2;
}

void Gradient(const Data& d, const Weights& w, double k, int threads, Weights& gradient) {
  std::vector<Weights> parts(threads);
  Parallel(d.size(), threads, [&](size_t begin, size_t end, int slot) {
    Weights& g = parts[slot];
    std::memset(&g, 0, sizeof g);
    for (size_t i = begin; i < end; ++i) {
      const double s = Sigmoid(k, Evaluate(d, i, w));
      // d(error^2)/d(score), the score linear in each weight.
      const double slope = -2 * (d.result[i] - s) * s * (1 - s) * k;
      const double mg = slope * d.phase[i], eg = slope * (1 - d.phase[i]);
      for (uint32_t e = d.first[i]; e < d.first[i + 1]; ++e) {
        g.mg[d.entries[e].index] += mg * d.entries[e].count;
        g.eg[d.entries[e].index] += eg * d.entries[e].count;
      }
    }
  });
  std::memset(&gradient, 0, sizeof gradient);
  for (const Weights& g : parts)
    for (int i = 0; i < N; ++i) {
      gradient.mg[i] += g.mg[i] / double(d.size());
      gradient.eg[i] += g.eg[i] / double(d.size());
    }
}

bool WriteSource(const char* path, const Weights& w) {
  FILE* out = std::fopen(path, "w");
  if (!out) {
    std::fprintf(stderr, "tune: cannot write %s\n", path);
    return false;
  }
  std::fprintf(out,
               "// The modern evaluation's weights, {middlegame, endgame} per term, in the\n"
               "// layout of eval/modern_weights.h. Written by tools/tune.\n"
               "#include \"eval/modern_weights.h\"\n\nnamespace {\n\nconstexpr ModernWeights TUNED = {{\n");
  for (const WeightBlock& block : WEIGHT_BLOCKS) {
    std::fprintf(out, "    // %s\n", block.name);
    const int row = block.size > 5 ? 8 : block.size;
    for (int i = 0; i < block.size; i += row) {
      std::fprintf(out, "   ");
      for (int j = i; j < i + row && j < block.size; ++j)
        std::fprintf(out, " {%ld, %ld},", std::lround(w.mg[block.start + j]),
                     std::lround(w.eg[block.start + j]));
      std::fprintf(out, "\n");
    }
  }
  std::fprintf(out,
               "}};\n\n}  // namespace\n\nconst ModernWeights modern_weights = TUNED;\n"
               "const PackedWeights packed_modern_weights = PackWeights(TUNED);\n");
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  InitTables();
  int epochs = 2000, threads = 4, a = 1;
  double rate = 1.0, prior = 1e-7;
  const char* out = "modern_weights.cpp";
  for (; a + 1 < argc && argv[a][0] == '-' && argv[a][1] == '-'; a += 2) {
    if (!std::strcmp(argv[a], "--epochs")) epochs = std::atoi(argv[a + 1]);
    else if (!std::strcmp(argv[a], "--rate")) rate = std::atof(argv[a + 1]);
    else if (!std::strcmp(argv[a], "--prior")) prior = std::atof(argv[a + 1]);
    else if (!std::strcmp(argv[a], "--threads")) threads = std::atoi(argv[a + 1]);
    else if (!std::strcmp(argv[a], "--out")) out = argv[a + 1];
    else break;
  }
  if (a >= argc || threads < 1 || epochs < 0) {
    std::fprintf(stderr,
                 "usage: tune [--epochs N] [--rate R] [--prior L] [--threads N] [--out FILE] POSITIONS...\n");
    return 2;
  }
  Data train, held;
  for (; a < argc; ++a)
    if (!ReadPositions(argv[a], train, held)) return 1;
  if (!train.size()) {
    std::fprintf(stderr, "tune: no positions\n");
    return 1;
  }

  Weights w, start;
  for (int i = 0; i < N; ++i) {
    w.mg[i] = start.mg[i] = modern_weights.term[i].mg;
    w.eg[i] = start.eg[i] = modern_weights.term[i].eg;
  }
  const double k = FitK(train, w, threads);
  std::printf("positions: %zu to train on, %zu held out; K = %.6f\n", train.size(), held.size(), k);
  std::printf("start: error %.6f, held out %.6f\n", MeanError(train, w, k, threads),
              MeanError(held, w, k, threads));
  std::fflush(stdout);

  // Adam: each weight's step scaled by its own gradient history.
  Weights m{}, v{}, g, best = w;
  double best_error = MeanError(held, w, k, threads);
  int best_epoch = 0;
  const double beta1 = 0.9, beta2 = 0.999;
  for (int epoch = 1; epoch <= epochs; ++epoch) {
    Gradient(train, w, k, threads, g);
    for (int i = 0; i < N; ++i) {
      g.mg[i] += 2 * prior * (w.mg[i] - start.mg[i]);
      g.eg[i] += 2 * prior * (w.eg[i] - start.eg[i]);
    }
    const double c1 = 1 - std::pow(beta1, epoch), c2 = 1 - std::pow(beta2, epoch);
    for (int i = 0; i < N; ++i) {
      m.mg[i] = beta1 * m.mg[i] + (1 - beta1) * g.mg[i];
      m.eg[i] = beta1 * m.eg[i] + (1 - beta1) * g.eg[i];
      v.mg[i] = beta2 * v.mg[i] + (1 - beta2) * g.mg[i] * g.mg[i];
      v.eg[i] = beta2 * v.eg[i] + (1 - beta2) * g.eg[i] * g.eg[i];
      w.mg[i] -= rate * (m.mg[i] / c1) / (std::sqrt(v.mg[i] / c2) + 1e-12);
      w.eg[i] -= rate * (m.eg[i] / c1) / (std::sqrt(v.eg[i] / c2) + 1e-12);
    }
    if (epoch % 10 == 0 || epoch == epochs) {
      const double held_error = held.size() ? MeanError(held, w, k, threads) : 0;
      if (!held.size() || held_error < best_error) {
        best = w;
        best_error = held_error;
        best_epoch = epoch;
      }
    }
    if (epoch % 100 == 0 || epoch == epochs) {
      std::printf("epoch %d: error %.6f, held out %.6f\n", epoch, MeanError(train, w, k, threads),
                  MeanError(held, w, k, threads));
      std::fflush(stdout);
      if (!WriteSource(out, best)) return 1;
    }
  }
  std::printf("kept: epoch %d, error %.6f, held out %.6f; K refitted to them %.6f\n", best_epoch,
              MeanError(train, best, k, threads), MeanError(held, best, k, threads),
              FitK(train, best, threads));
  return WriteSource(out, best) ? 0 : 1;
}
