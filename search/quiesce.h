// Capture-only quiescence search with stand pat and exchange filtering.
#pragma once

int Quiesce(int ply, int alpha, int beta);
