#include "WindowShown.hpp"

#include "XConnection.hpp"

#include <X11/Xatom.h>

#include <algorithm>

bool windowMinimised(sf::WindowHandle window) {
    Display* display = xConnection();
    if (!display || !window)
        return false;
    const Window id = static_cast<Window>(window);
    XErrorsCaught errors(display); // a window closed meanwhile is not shown either
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, id, &attributes) || errors.seen())
        return false;
    if (attributes.map_state != IsViewable)
        return true;
    // A compositing window manager may keep a minimised window mapped, for its thumbnails.
    const std::vector<long> state = xLongs(id, "_NET_WM_STATE", XA_ATOM);
    return std::find(state.begin(), state.end(),
                     static_cast<long>(xAtom("_NET_WM_STATE_HIDDEN"))) != state.end();
}
