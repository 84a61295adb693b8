// Fixture of the link check: a file of a subfolder belongs to its top
// folder; the include on line 5 has no declared edge board -> driver.
#pragma once

#include "driver/platform.h"
