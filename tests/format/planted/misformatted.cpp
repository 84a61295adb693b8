// Fixture of the format check: the line below is not as clang-format
// writes it.
int Twice( int value ){return 2*value;}
