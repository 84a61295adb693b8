// Thinking lines, the running speed estimate and the report printed after a
// search that ended normally.
#include "search/statistics.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "driver/engine_state.h"
#include "driver/extended_protocol.h"
#include "board/move_text.h"
#include "driver/platform.h"
#include "search/search_state.h"

unsigned long nps_estimate = 1000;
uint64_t nps_sum;
uint32_t nps_samples;

namespace {

// A quotient for the report; 0 where the divisor is 0, so no "nan" or "inf".
double Ratio(double numerator, double denominator) {
  return denominator != 0 ? numerator / denominator : 0.0;
}

}  // namespace

void PrintThinking(int depth, int score, const Move* line) {
  if (!ThinkingShown()) return;
  char head[80];
  std::snprintf(head, sizeof(head), "  %d %d %ld %" PRId64, depth, ThinkingScore(score), ThinkingTime(),
                search_nodes);
  char moves[PV_LENGTH * 8 + 4];
  size_t length = 0;
  int i = 0;
  while (i < PV_LENGTH && line[i] != 0) {
    char text[16];
    MoveText(line[i], text);
    const size_t n = std::strlen(text);
    if (length + n + 1 >= sizeof(moves) - 2) break;
    moves[length++] = ' ';
    std::memcpy(moves + length, text, n);
    length += n;
    ++i;
  }
  // A line cut short by an exact table hit carries the mark after its end.
  if (i + 1 < PV_LENGTH && line[i] == 0 && line[i + 1] == PV_HASH_MARK) {
    moves[length++] = ' ';
    moves[length++] = '!';
  }
  moves[length] = '\0';
  std::printf("%s%s\n", head, moves);
}

void EndOfSearchReport(double cpu_start, long ms_start) {
  const float cpu = float(CpuSeconds() - cpu_start);
  // Difference of two 32-bit readings, so a wrap of the clock does not matter.
  const uint32_t ms = uint32_t(uint32_t(WallClockMs()) - uint32_t(ms_start));
  if (ms > 0) {
    const uint64_t sample = uint64_t(search_nodes) * 1000 / ms;
    if (sample > 0) {
      nps_sum += sample;
      nps_samples += 1;
      nps_estimate = static_cast<unsigned long>(nps_sum / nps_samples);
    }
    if (!xboard_mode) std::printf("New NPS value: %lu\n", nps_estimate);
  }
  if (xboard_mode) return;
  const double nodes = double(search_nodes);
  std::printf("Nodes: %" PRId64 "  CPU seconds: %.2f  Nodes/csecond: %.2f  Cpu=%0.2f%%\n", search_nodes, cpu,
              Ratio(nodes, cpu), Ratio(cpu * 100000.0, ms));
  std::printf("Hashtable hits: %" PRId64 " (%0.2f%%), branch factor: %.2lf\n", hash_hits,
              Ratio(100.0 * double(hash_hits), nodes), branch_factor);
  std::printf("Fail-high: %.2f%%, fail-high-first: %.2f%% (quotient=%.2f%%), quiet: %.2f%%\n",
              Ratio(100.0 * double(fail_high), nodes), Ratio(100.0 * double(fail_high_first), nodes),
              Ratio(100.0 * double(fail_high_first), double(fail_high)),
              Ratio(100.0 * double(quiesce_nodes), nodes));
}
