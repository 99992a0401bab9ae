#pragma once

#include <stdexcept>

// The game was started where no X display can be opened (no desktop, or DISPLAY unset or wrong),
// or on one that offers no OpenGL the game can draw with.
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws NoDisplayError unless an X display can be opened and offers an OpenGL the game can draw
// with (GLX, 24-bit colour, a direct context that can be made current). SFML aborts the whole
// process when it cannot open a display, and crashes or fails on one without a usable OpenGL,
// so the game asks first, before any picture or window needs it.
void requireDisplay();
