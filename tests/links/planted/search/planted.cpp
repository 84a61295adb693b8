// Fixture of the link check: the extern on line 3 names the variable
// driver/planted.cpp defines, where the header should be included.
extern int extended_mode;

int SearchSide() { return extended_mode; }
