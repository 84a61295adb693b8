// The stop test run at every poll of the search.
#pragma once

int TimeUp();
