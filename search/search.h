// The recursive principal-variation alpha-beta search below the root.
#pragma once

int Search(int ply, int end, int alpha, int beta, int null_ok, int scout);
