#pragma once

#include <stdexcept>

// The game was started where no X display can be opened (no desktop, or DISPLAY unset or wrong).
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws NoDisplayError unless an X display can be opened. SFML aborts the whole process when it
// cannot open one, so the game asks first, before any picture or window needs it.
void requireDisplay();
