// The running speed estimate and the report after a search.
#pragma once

#include <cstdint>

#include "search/iterate.h"

extern unsigned long nps_estimate;
extern uint64_t nps_sum;
extern uint32_t nps_samples;

// What follows a search, from its result, cpu_seconds of processor time and
// wall_ms milliseconds since it began. A search ended by waiting input or
// begun for pondering writes "Search aborted" (only with print_lines).
// Otherwise the search gives a speed sample and, with print_lines, the
// estimate and the report of its counters.
void ReportSearchEnd(const SearchResult& result, double cpu_seconds, uint32_t wall_ms, int print_lines);
