#include "Display.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

void requireDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw NoDisplayError(
            "no X display: DISPLAY is not set; the game needs a graphical desktop");
    // Kept open for the whole run: an X server whose last client leaves resets, and would drop
    // the window's own connection if it came in at that moment, making SFML abort after all.
    static Display* display = nullptr;
    if (!display)
        display = XOpenDisplay(name);
    if (!display)
        throw NoDisplayError("cannot open the X display \"" + std::string(name) +
                             "\"; the game needs a graphical desktop");
}
