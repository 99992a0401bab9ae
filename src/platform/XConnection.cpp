/*
 * Opens one X connection and reads atoms and properties over it, each of the latter a round trip
 * to the server.
 */
#include "XConnection.hpp"

#include <X11/Xatom.h>

Display* xConnection() {
    // A failed opening is remembered as well: later calls return null without trying again.
    static Display* const display = XOpenDisplay(nullptr);
    return display;
}

Atom xAtom(const char* name) {
    // False has the server create a name it does not know yet. The connection must be open.
    return XInternAtom(xConnection(), name, False);
}

std::vector<long> xLongs(Window window, const char* property, Atom type) {
    Display* display = xConnection();
    std::vector<long> values;
    if (!display || window == None)
        return values;
    Atom gotType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most 1024 items; a longer list is cut there.
    if (XGetWindowProperty(display, window, xAtom(property), 0, 1024, False, type, &gotType,
                           &format, &count, &after, &data) == Success &&
        gotType == type && format == 32 && data) {
        // Xlib hands 32-bit items as longs, whatever the size of a long.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    // Freed even when the type or format was not the one asked for.
    if (data)
        XFree(data);
    return values;
}
