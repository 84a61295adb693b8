// Fixture of the format check: as clang-format writes it.
int Twice(int value) { return 2 * value; }
