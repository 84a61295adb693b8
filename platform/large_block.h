// Big tables allocated on large-page boundaries: the transposition table
// of a size other than the default and the pawn tables of the search
// helpers, zeroed after the system has been asked for large pages.
#pragma once

#include <cstddef>

constexpr size_t LARGE_PAGE_BYTES = size_t(1) << 21;

// A zeroed block of `bytes` that starts on a large page's boundary, its
// pages advised before their first touch; nullptr when the memory cannot
// be had. *block is what FreeLargeBlock takes back.
void* AllocateLargeBlock(size_t bytes, void** block);
void FreeLargeBlock(void* block);
