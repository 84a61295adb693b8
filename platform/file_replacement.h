// Replacing a file so that a failure at any point leaves the old one as it
// was: the new content goes to a file beside it, "<name>.tmp", which is
// written to the disk and then renamed over the old file in one step.
#pragma once

#include <cstdio>

#include "platform/platform.h"

struct FileReplacement {
  FILE* file = nullptr;        // the new file, open for binary writing
  const char* name = nullptr;  // the file it is to replace
  char new_name[4100];         // "<name>.tmp"
};

// Opens the new file for `name`. Fails, changing nothing, when `name` holds
// something other than a regular file the program may write (the reason
// in *refusal) or the new file cannot be made.
bool BeginReplacement(FileReplacement& out, const char* name, FileRefusal* refusal);

// Ends the replacement. When everything was `written` and the new file
// reaches the disk, it takes the old one's place: true. Otherwise the new
// file is removed and the old one stays untouched: false.
bool FinishReplacement(FileReplacement& out, bool written);
