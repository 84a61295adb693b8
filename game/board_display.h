// The board drawn for a person ("display", and after each move with the
// default mode's display on).
#pragma once

#include "board/types.h"

void DrawBoard(const Position& p);
