#include "XConnection.hpp"

#include <X11/Xatom.h>
#include <X11/Xproto.h>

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
    const Atom name = xAtom(property);
    XErrorsCaught errors(display);
    Atom gotType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &gotType, &format, &count,
                           &after, &data) == Success &&
        gotType == type && format == 32 && data) {
        // Xlib hands 32-bit items as longs, whatever the size of a long.
        const long* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data)
        XFree(data);
    return values;
}

namespace {
// One handler for the process, as Xlib has: it notes errors on the connection being watched and
// lets property reads pass while SFML makes its window; anything else goes where it went.
XErrorHandler handlerBefore = nullptr;
int handlersInstalled = 0;
Display* watched = nullptr;
bool errorSeen = false;
int propertyReadsPassing = 0;

int onXError(Display* display, XErrorEvent* error) {
    if (display == watched) {
        errorSeen = true;
        return 0;
    }
    if (propertyReadsPassing > 0 && error->request_code == X_GetProperty)
        return 0;
    return handlerBefore ? handlerBefore(display, error) : 0;
}

void installHandler() {
    if (handlersInstalled++ == 0)
        handlerBefore = XSetErrorHandler(onXError);
}

void removeHandler() {
    if (--handlersInstalled == 0)
        XSetErrorHandler(handlerBefore);
}
} // namespace

XErrorsCaught::XErrorsCaught(Display* display) : display(display) {
    XSync(display, False); // an error of an earlier request is not this one's
    installHandler();
    watchedBefore = watched;
    watched = display;
    outerSeen = errorSeen;
    errorSeen = false;
}

XErrorsCaught::~XErrorsCaught() {
    XSync(display, False);
    errorSeen = outerSeen || errorSeen; // the enclosing one's too
    watched = watchedBefore;
    removeHandler();
}

bool XErrorsCaught::seen() {
    XSync(display, False);
    return errorSeen;
}

XPropertyErrorsPass::XPropertyErrorsPass() {
    installHandler();
    ++propertyReadsPassing;
}

XPropertyErrorsPass::~XPropertyErrorsPass() {
    --propertyReadsPassing;
    removeHandler();
}

Window windowManagerCheck() {
    Display* display = xConnection();
    if (!display)
        return None;
    const auto check = xLongs(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return None;
    const auto self = xLongs(static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !self.empty() && self[0] == check[0] ? static_cast<Window>(check[0]) : None;
}
