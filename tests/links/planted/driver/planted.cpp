// Fixture of the link check: the definition search/planted.cpp reaches.
int extended_mode = 0;
