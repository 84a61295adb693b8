// The running speed estimate and the report after a search.
#pragma once

#include <cstdint>

#include "search/iterate.h"

// The running speed estimate: the mean of the nodes per second of the
// searches so far (1000 before the first), which the clock's polls follow.
struct SpeedEstimate {
  unsigned long nps = 1000;
  uint64_t sum = 0;
  uint32_t samples = 0;
};

// What follows a search, from its result, cpu_seconds of processor time and
// wall_ms milliseconds since it began. A search ended by waiting input or
// begun for pondering writes "Search aborted" (only with print_lines).
// Otherwise the search gives speed a sample and, with print_lines, the
// estimate and the report of its counters are written.
void ReportSearchEnd(SpeedEstimate& speed, const SearchResult& result, double cpu_seconds, uint32_t wall_ms,
                     int print_lines);
