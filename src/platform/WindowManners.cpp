/*
 * Deals with the X window manager through window properties and client messages on the game's own
 * connection. Reads go through xLongs, which waits for the server's reply; changes are only queued
 * by Xlib, so the public functions that make them end with XFlush. askFullScreen sends no more
 * than a request, and shownFullScreen reads what the window manager has made of it since.
 * frameExtents can hold its caller for about 0.4 seconds.
 */
#include "WindowManners.hpp"

#include "XConnection.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <limits.h>
#include <unistd.h>

namespace {
// Window ids belong to the X server, not to a connection, so the id SFML got on its own connection
// works on this one too.
Window xWindow(sf::WindowHandle window) {
    return static_cast<Window>(window);
}

bool listed(const std::vector<long>& atoms, const char* name) {
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(xAtom(name))) != atoms.end();
}

// The window a window manager keeps to say it runs names itself too, so a stale property from
// one that has gone does not count.
bool supportingWindowLives(Window root) {
    const auto check = xLongs(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    const auto self = xLongs(static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !self.empty() && self[0] == check[0];
}

void setCardinal(Display* display, Window window, const char* property, long value) {
    // Format 32 means an array of longs to Xlib, even where a long has 64 bits, so the value must
    // stay a long: the address of an int would be read past its end.
    XChangeProperty(display, window, xAtom(property), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}
} // namespace

bool windowManagerRuns() {
    Display* display = xConnection();
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    return supportingWindowLives(root) &&
           listed(xLongs(root, "_NET_SUPPORTED", XA_ATOM), "_NET_WM_STATE_FULLSCREEN");
}

void setWindowManners(sf::WindowHandle window, int leastSide) {
    Display* display = xConnection();
    if (!display)
        return;
    const Window id = xWindow(window);
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        long supplied = 0;
        // XSetWMNormalHints replaces the whole property, so the present hints are read first and
        // the least size added. The structure starts zeroed, so a window without hints gets the
        // least size alone.
        XGetWMNormalHints(display, id, hints, &supplied); // keep what SFML set
        hints->flags |= PMinSize;
        hints->min_width = leastSide;
        hints->min_height = leastSide;
        XSetWMNormalHints(display, id, hints);
        XFree(hints);
    }
    setCardinal(display, id, "_NET_WM_PID", static_cast<long>(getpid()));
    // Zeroed, and one byte longer than gethostname is told, so the name ends in a null even if it
    // fills the space.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine;
        char* name = host;
        // Returns zero when it fails, and machine then holds nothing to use or free. Otherwise its
        // value is Xlib's allocation, released here once the property is set.
        if (XStringListToTextProperty(&name, 1, &machine)) {
            XSetWMClientMachine(display, id, &machine);
            XFree(machine.value);
        }
    }
    XFlush(display);
}

namespace {
// Where a window manager publishes no extents (weston's Xwayland), the frame window it put the
// game's window in: all it adds round the window, its shadows too, so a window placed by it
// stays on the screen.
FrameExtents parentFrame(Display* display, Window window) {
    FrameExtents frame;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return frame;
    // The list of children comes with the answer, unused here, but it is the caller's to free; it
    // is null for a window without any.
    if (children)
        XFree(children);
    XWindowAttributes inner{}, outer{};
    // A window directly under the root has been given no frame, so its extents stay zero.
    if (parent == root || !XGetWindowAttributes(display, window, &inner) ||
        !XGetWindowAttributes(display, parent, &outer))
        return frame;
    // The inner position is counted from the parent's corner, so it is the left and top width
    // itself. The rest is what remains: a parent 1000 wide round a window 960 wide at x 20 leaves
    // 1000 - 960 - 20 = 20 on the right.
    frame.left = inner.x;
    frame.top = inner.y;
    frame.right = std::max(0, outer.width - inner.width - inner.x);
    frame.bottom = std::max(0, outer.height - inner.height - inner.y);
    return frame;
}
} // namespace

FrameExtents frameExtents(sf::WindowHandle window) {
    FrameExtents frame;
    if (!windowManagerRuns())
        return frame;
    // A window manager sets them as it takes the window on, soon after it is shown.
    for (int wait = 0; wait < 40; ++wait) {
        // Up to 40 tries, 10 ms apart. The four values come in the order left, right, top, bottom,
        // not the order round the window.
        const auto extents = xLongs(xWindow(window), "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (extents.size() >= 4) {
            frame.left = static_cast<int>(extents[0]);
            frame.right = static_cast<int>(extents[1]);
            frame.top = static_cast<int>(extents[2]);
            frame.bottom = static_cast<int>(extents[3]);
            return frame;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return parentFrame(xConnection(), xWindow(window));
}

void askFullScreen(sf::WindowHandle window, bool on) {
    Display* display = xConnection();
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow(window);
    event.xclient.message_type = xAtom("_NET_WM_STATE");
    event.xclient.format = 32;
    // Element 2, a second state to change along with this one, stays 0 from the event's
    // initialisation: there is none.
    event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    event.xclient.data.l[1] = static_cast<long>(xAtom("_NET_WM_STATE_FULLSCREEN"));
    event.xclient.data.l[3] = 1; // asked by an application
    // Sent to the root window with these two masks, the event reaches the window manager, which
    // listens there; sent to the game's own window it would not.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

bool shownFullScreen(sf::WindowHandle window) {
    return listed(xLongs(xWindow(window), "_NET_WM_STATE", XA_ATOM), "_NET_WM_STATE_FULLSCREEN");
}

void setWindowArea(sf::WindowHandle window, int x, int y, int width, int height) {
    Display* display = xConnection();
    if (!display)
        return;
    // Both sides must be above zero: X refuses a size of 0, and a negative one would turn into a
    // huge unsigned number.
    XMoveResizeWindow(display, xWindow(window), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XRaiseWindow(display, xWindow(window));
    XFlush(display);
}
