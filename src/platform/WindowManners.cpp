#include "WindowManners.hpp"

#include "XConnection.hpp"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstring>
#include <optional>

#include <limits.h>
#include <poll.h>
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

void setAtoms(Display* display, Window window, const char* property,
              const std::vector<Atom>& atoms) {
    XChangeProperty(display, window, xAtom(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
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
    return windowManagerCheck() != None &&
           listed(xLongs(DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM),
                  "_NET_WM_STATE_FULLSCREEN");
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
    if (children)
        XFree(children);
    XWindowAttributes inner{}, outer{};
    XErrorsCaught errors(display); // the frame is the window manager's, and goes with it
    if (parent == root || !XGetWindowAttributes(display, window, &inner) ||
        !XGetWindowAttributes(display, parent, &outer) || errors.seen())
        return frame;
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

void markFullScreen(sf::WindowHandle window, bool on) {
    Display* display = xConnection();
    if (!display)
        return;
    const long fullScreen = static_cast<long>(xAtom("_NET_WM_STATE_FULLSCREEN"));
    std::vector<Atom> states;
    for (long state : xLongs(xWindow(window), "_NET_WM_STATE", XA_ATOM))
        if (state != fullScreen)
            states.push_back(static_cast<Atom>(state));
    if (on)
        states.push_back(static_cast<Atom>(fullScreen));
    setAtoms(display, xWindow(window), "_NET_WM_STATE", states);
    XFlush(display);
}

ScreenRect windowArea(sf::WindowHandle window) {
    Display* display = xConnection();
    if (!display)
        return {};
    Window root = None, child = None;
    int x = 0, y = 0, rootX = 0, rootY = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, xWindow(window), &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(display, xWindow(window), root, 0, 0, &rootX, &rootY, &child))
        return {};
    return {rootX, rootY, static_cast<int>(width), static_cast<int>(height)};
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

namespace {
// Until the window shows (the window manager maps it when it has taken it on), as SFML waits for
// its own windows; a bound for a window manager that never does.
void waitUntilShown(Display* display, Window window) {
    constexpr int patience = 600; // × 50 ms: half a minute, for a busy machine
    XEvent event;
    for (int waited = 0; waited < patience; ++waited) {
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event))
            return;
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 50);
    }
}
} // namespace

namespace {
// The frame a window manager that says it can tell (_NET_REQUEST_FRAME_EXTENTS) will add round
// the window, asked before it is shown; none where it does not say within a bound.
std::optional<FrameExtents> frameToCome(Display* display, Window window) {
    if (windowManagerCheck() == None ||
        !listed(xLongs(DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM),
                "_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = window;
    ask.xclient.message_type = xAtom("_NET_REQUEST_FRAME_EXTENTS");
    ask.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XFlush(display);
    constexpr int patience = 40; // × 50 ms: two seconds, then placed again once it shows
    const Atom extents = xAtom("_NET_FRAME_EXTENTS");
    XEvent event;
    for (int waited = 0; waited < patience; ++waited) {
        while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) {
            if (event.xproperty.atom != extents)
                continue;
            const auto sides = xLongs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
            if (sides.size() >= 4)
                return FrameExtents{static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                                    static_cast<int>(sides[2]), static_cast<int>(sides[3])};
        }
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 50);
    }
    return std::nullopt;
}
} // namespace

sf::WindowHandle makeWindow(const std::function<ScreenRect(const FrameExtents&)>& place,
                            const char* title, int leastSide) {
    Display* display = xConnection();
    if (!display)
        return {};
    const int screen = DefaultScreen(display);
    // The visual the display check found OpenGL on, so that SFML's context fits the window.
    int wanted[] = {
        GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo* visual = glXChooseVisual(display, screen, wanted);
    if (!visual)
        return {};
    const Window root = RootWindow(display, screen);
    XSetWindowAttributes set{};
    set.colormap = XCreateColormap(display, root, visual->visual, AllocNone); // kept for the run
    set.border_pixel = 0;
    set.event_mask = StructureNotifyMask | PropertyChangeMask; // its frame and showing, here
    ScreenRect area = place(FrameExtents());
    const Window id =
        XCreateWindow(display, root, area.x, area.y, static_cast<unsigned>(area.width),
                      static_cast<unsigned>(area.height), 0, visual->depth, InputOutput,
                      visual->visual, CWColormap | CWBorderPixel | CWEventMask, &set);
    XFree(visual);
    if (!id)
        return {};
    XStoreName(display, id, title);
    XChangeProperty(display, id, xAtom("_NET_WM_NAME"), xAtom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title),
                    static_cast<int>(std::strlen(title)));
    XClassHint* kind = XAllocClassHint();
    if (kind) {
        char instance[] = "trudgemoor";
        std::string windowClass(title);
        kind->res_name = instance;
        kind->res_class = windowClass.data();
        XSetClassHint(display, id, kind);
        XFree(kind);
    }
    XWMHints* hints = XAllocWMHints();
    if (hints) {
        hints->flags = InputHint | StateHint;
        hints->input = True;
        hints->initial_state = NormalState;
        XSetWMHints(display, id, hints);
        XFree(hints);
    }
    std::vector<Atom> protocols = {xAtom("WM_DELETE_WINDOW")};
    if (windowManagerCheck() != None)
        protocols.push_back(xAtom("_NET_WM_PING")); // SFML answers it
    setAtoms(display, id, "WM_PROTOCOLS", protocols);
    setAtoms(display, id, "_NET_WM_WINDOW_TYPE", {xAtom("_NET_WM_WINDOW_TYPE_NORMAL")});
    // Where it is to go, said before the window manager first looks: one that keeps a window's
    // first size or place (i3's floating windows, weston's Xwayland) shows it so. Made at the
    // size it will have with its frame too, where the window manager tells the frame first.
    if (const auto frame = frameToCome(display, id)) {
        const ScreenRect framed = place(*frame);
        if (!(framed == area)) {
            area = framed;
            XMoveResizeWindow(display, id, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height));
        }
    }
    XSizeHints* size = XAllocSizeHints();
    if (size) {
        size->flags = PPosition | PSize;
        size->x = area.x;
        size->y = area.y;
        size->width = area.width;
        size->height = area.height;
        XSetWMNormalHints(display, id, size);
        XFree(size);
    }
    setWindowManners(static_cast<sf::WindowHandle>(id), leastSide); // its least size joins these

    XMapWindow(display, id);
    XFlush(display);
    waitUntilShown(display, id);
    XSelectInput(display, id, NoEventMask);
    return static_cast<sf::WindowHandle>(id);
}

void drawIn(sf::Window& window, sf::WindowHandle made) {
    // SFML reads the window manager's check window on its own connection as it takes its first
    // window on; one that died leaves the root naming a window that is gone.
    const XPropertyErrorsPass gone;
    window.create(made, sf::ContextSettings());
}
