// Search-wide storage: the per-ply rows, the stop flags, the statistics
// counters and the iteration and root-score state.
#include "search/search_state.h"

// On a 32-byte boundary, so that every 672-byte record starts on one and
// its whole-record copy touches no more cache lines than it must.
alignas(32) Position positions[MAX_PLY + 1];
Move pv[MAX_PLY + 1][PV_LENGTH];
int in_check[MAX_PLY + 1];
Move hash_move[MAX_PLY + 1];
Move current_move[MAX_PLY + 1];

int abort_search;
int input_pending;

int64_t search_nodes, quiesce_nodes, leaf_nodes;
int64_t fail_high, fail_high_first, fail_high_hash, fail_high_null;
int64_t hash_hits;

int iteration_depth;
Move ponder_move;
double branch_factor;
int root_score;
int last_score;
int root_move_done;
int root_moves_searched;
int selective_depth;
int root_move_count;
const Move* root_moves;
int ponder_search;
