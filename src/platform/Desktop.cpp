#include "Desktop.hpp"

#include "XConnection.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace {
bool randrAtLeast(Display* display, int major, int minor) {
    int event = 0, error = 0, gotMajor = 0, gotMinor = 0;
    if (!XRRQueryExtension(display, &event, &error) ||
        !XRRQueryVersion(display, &gotMajor, &gotMinor))
        return false;
    // A higher major version passes whatever its minor: asked for 1.5, 1.3 fails and 2.0 passes.
    return gotMajor > major || (gotMajor == major && gotMinor >= minor);
}

// The monitors as XRandR 1.5 gives them, which is also what `xrandr --setmonitor` sets.
void readMonitors(Display* display, Window root, Desktop& desktop) {
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    for (int i = 0; i < count; ++i) {
        if (monitors[i].width <= 0 || monitors[i].height <= 0)
            continue;
        // Taken before the push, so the size is the index this monitor is about to get. Skipped
        // monitors don't count: if the first has no width and the second is primary, primary is 0.
        if (monitors[i].primary)
            desktop.primary = desktop.monitors.size();
        desktop.monitors.push_back(
            {monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
    }
    if (monitors)
        XRRFreeMonitors(monitors);
}

// Before 1.5: every CRTC that shows a mode is a monitor.
void readCrtcs(Display* display, Window root, Desktop& desktop) {
    // The "Current" call returns what the server already knows instead of probing the outputs,
    // which can be slow. It and the primary output request came with XRandR 1.3, so the caller
    // checks for that first.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
        return;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (!crtc)
            continue;
        if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
            // One CRTC can feed several outputs showing the same picture, so it is primary if the
            // primary output is among them. With no match anywhere, primary stays 0, the first
            // monitor.
            if (std::find(crtc->outputs, crtc->outputs + crtc->noutput, primary) !=
                crtc->outputs + crtc->noutput)
                desktop.primary = desktop.monitors.size();
            desktop.monitors.push_back(
                {crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height)});
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
}

std::optional<ScreenRect> readWorkArea(Window root) {
    const auto areas = xLongs(root, "_NET_WORKAREA", XA_CARDINAL);
    const auto current = xLongs(root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
    const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
    // The property holds four values per desktop: x, y, width, height. Desktop 2 therefore needs
    // at least 12 values and starts at index 8.
    if (areas.size() < 4 * (desktop + 1))
        return std::nullopt;
    const long* area = areas.data() + 4 * desktop;
    if (area[2] <= 0 || area[3] <= 0)
        return std::nullopt;
    return ScreenRect{static_cast<int>(area[0]), static_cast<int>(area[1]),
                      static_cast<int>(area[2]), static_cast<int>(area[3])};
}

std::optional<sf::Vector2i> readPointer(Display* display, Window root) {
    Window rootGot = None, child = None;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, root, &rootGot, &child, &x, &y, &windowX, &windowY, &mask))
        return std::nullopt; // on another screen of the display
    return sf::Vector2i(x, y);
}
} // namespace

Desktop readDesktop() {
    Desktop desktop;
    Display* display = xConnection();
    if (!display) {
        desktop.monitors.push_back({0, 0, 0, 0});
        return desktop;
    }
    const Window root = DefaultRootWindow(display);
    if (randrAtLeast(display, 1, 5))
        readMonitors(display, root, desktop);
    if (desktop.monitors.empty() && randrAtLeast(display, 1, 3))
        readCrtcs(display, root, desktop);
    if (desktop.monitors.empty()) {
        desktop.primary = 0;
        const int screen = DefaultScreen(display);
        desktop.monitors.push_back(
            {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    }
    // A window manager that died leaves its work area on the root, for a screen it no longer
    // keeps: only a live one's counts.
    if (windowManagerCheck() != None)
        desktop.workArea = readWorkArea(root);
    desktop.pointer = readPointer(display, root);
    return desktop;
}

namespace {
// What the game's connection hears of the desktop: the screen and its monitors (XRandR), the
// root's properties (a window manager that starts names its check window there), and the
// check window of the window manager there is (its end).
class DesktopWatch {
  public:
    explicit DesktopWatch(Display* display)
        : display(display), root(DefaultRootWindow(display)),
          checkName(xAtom("_NET_SUPPORTING_WM_CHECK")) {
        int error = 0;
        randr = XRRQueryExtension(display, &randrEvents, &error);
        if (randr)
            XRRSelectInput(display, root,
                           RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                               RROutputChangeNotifyMask);
        XSelectInput(display, root, PropertyChangeMask);
        watchWindowManager();
    }

    bool changed() {
        bool any = false;
        while (XEventsQueued(display, QueuedAfterReading) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (randr && event.type == randrEvents + RRScreenChangeNotify) {
                XRRUpdateConfiguration(&event); // the screen's size, as Xlib gives it
                any = true;
            } else if (randr && event.type == randrEvents + RRNotify) {
                any = true;
            } else if (event.type == DestroyNotify && event.xdestroywindow.window == check) {
                check = None;
                any = true;
            } else if (event.type == PropertyNotify && event.xproperty.window == root &&
                       event.xproperty.atom == checkName) {
                watchWindowManager();
                any = true;
            }
        }
        return any;
    }

  private:
    void watchWindowManager() {
        const Window live = windowManagerCheck();
        if (live == None || live == check)
            return;
        XErrorsCaught errors(display); // it may be gone already
        XSelectInput(display, live, StructureNotifyMask);
        check = errors.seen() ? None : live;
    }

    Display* display;
    Window root;
    Atom checkName; // the root's property that names the window manager's check window
    bool randr = false;
    int randrEvents = 0;
    Window check = None;
};
} // namespace

bool desktopChanged() {
    Display* display = xConnection();
    if (!display)
        return false;
    static DesktopWatch watch(display);
    return watch.changed();
}
