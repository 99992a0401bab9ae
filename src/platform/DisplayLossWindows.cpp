#include "DisplayLoss.hpp"

// Windows has no display server that can go away under a running program: the session's end
// comes as a window message instead.
void reportDisplayLoss() {}
