// The running speed estimate, and what is printed after a search: the
// report of one that ended normally, or that it was aborted.
#include "search/statistics.h"

#include <cinttypes>
#include <cstdio>

namespace {

// A quotient for the report; 0 where the divisor is 0, so no "nan" or "inf".
double Ratio(double numerator, double denominator) {
  return denominator != 0 ? numerator / denominator : 0.0;
}

}  // namespace

void ReportSearchEnd(SpeedEstimate& speed, const SearchResult& result, double cpu_seconds, uint32_t wall_ms,
                     int print_lines) {
  if (result.pondering || result.ended_by_input) {
    if (print_lines) std::printf("Search aborted\n");
    return;
  }
  const SearchCounters& c = result.counters;
  const int64_t search_nodes = c.search_nodes;
  const float cpu = float(cpu_seconds);
  if (wall_ms > 0) {
    const uint64_t sample = uint64_t(search_nodes) * 1000 / wall_ms;
    if (sample > 0) {
      speed.sum += sample;
      speed.samples += 1;
      speed.nps = static_cast<unsigned long>(speed.sum / speed.samples);
    }
    if (print_lines) std::printf("New NPS value: %lu\n", speed.nps);
  }
  if (!print_lines) return;
  const double nodes = double(search_nodes);
  std::printf("Nodes: %" PRId64 "  CPU seconds: %.2f  Nodes/csecond: %.2f  Cpu=%0.2f%%\n", search_nodes, cpu,
              Ratio(nodes, cpu), Ratio(cpu * 100000.0, wall_ms));
  std::printf("Hashtable hits: %" PRId64 " (%0.2f%%), branch factor: %.2lf\n", c.hash_hits,
              Ratio(100.0 * double(c.hash_hits), nodes), result.branch_factor);
  std::printf("Fail-high: %.2f%%, fail-high-first: %.2f%% (quotient=%.2f%%), quiet: %.2f%%\n",
              Ratio(100.0 * double(c.fail_high), nodes), Ratio(100.0 * double(c.fail_high_first), nodes),
              Ratio(100.0 * double(c.fail_high_first), double(c.fail_high)),
              Ratio(100.0 * double(c.quiesce_nodes), nodes));
}
