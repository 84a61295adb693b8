// Fixture of the link check: an include along the declared edge.
#pragma once

#include "board/types.h"
