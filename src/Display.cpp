/*
 * Tries a connection to the X server named in DISPLAY and closes it again, throwing NoDisplayError
 * when there is none.
 */
#include "Display.hpp"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

void requireDisplay() {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    if (!name || !*name)
        throw NoDisplayError(
            "no X display: DISPLAY is not set; the game needs a graphical desktop");
    Display* display = XOpenDisplay(name);
    if (!display)
        throw NoDisplayError("cannot open the X display \"" + std::string(name) +
                             "\"; the game needs a graphical desktop");
    XCloseDisplay(display);
}
