// The engine program: start-up and the command loop.
#include "driver/command_loop.h"

int main() { return RunEngine(); }
