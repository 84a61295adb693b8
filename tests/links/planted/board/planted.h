// Fixture of the link check: the include on line 5 has no declared edge.
#pragma once

#include "board/types.h"
#include "movegen/tables.h"
