/*
 * Plain arithmetic on desktop rectangles, with no call to the window system: it chooses a monitor
 * by point or by shared area, cuts that monitor down to the work area, and centres a framed square
 * in a given area. A separate sum gives the size a window is first made with.
 */
#include "WindowPlacement.hpp"

#include <algorithm>

namespace {
ScreenRect overlap(const ScreenRect& a, const ScreenRect& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

long area(const ScreenRect& rect) {
    return static_cast<long>(rect.width) * rect.height;
}
} // namespace

std::size_t monitorAt(const Desktop& desktop, std::optional<sf::Vector2i> point) {
    if (point)
        for (std::size_t i = 0; i < desktop.monitors.size(); ++i)
            if (desktop.monitors[i].contains(*point))
                return i;
    return desktop.primary;
}

std::size_t monitorOf(const Desktop& desktop, const ScreenRect& window) {
    std::size_t most = desktop.primary;
    long mostArea = 0;
    for (std::size_t i = 0; i < desktop.monitors.size(); ++i) {
        const long shared = area(overlap(desktop.monitors[i], window));
        // Strictly more, so of two monitors with equal shares the first listed wins, and a window
        // on none leaves the primary.
        if (shared > mostArea) {
            most = i;
            mostArea = shared;
        }
    }
    return most;
}

ScreenRect usableArea(const Desktop& desktop, std::size_t monitor) {
    const ScreenRect& whole = desktop.monitors.at(monitor);
    if (!desktop.workArea)
        return whole;
    const ScreenRect usable = overlap(whole, *desktop.workArea);
    return area(usable) > 0 ? usable : whole;
}

sf::Vector2i sizeToMake(const Desktop& desktop, sf::Vector2i corner, int side) {
    int width = 0, height = 0;
    for (const ScreenRect& monitor : desktop.monitors) {
        width = std::max(width, monitor.x + monitor.width);
        height = std::max(height, monitor.y + monitor.height);
    }
    // With the top at (W - h) / 2, h is W - 2 * corner.y: on 1920 x 1080 a corner of (560, 140)
    // gives 800 x 1640, whose top is (1920 - 1640) / 2 = 140.
    const sf::Vector2i there(width - 2 * corner.x, width - 2 * corner.y);
    if (there.x >= side && there.y >= side)
        return there;
    constexpr int onScreen = 100; // rows of it on the screen, enough to be seen by the server
    // Solves (W - s) / 2 = H - 100 for the side s: on 5120 x 1440 that is 2440, whose top is 1340,
    // 100 rows above the bottom.
    const int square = std::max(side, width - 2 * height + 2 * onScreen);
    return {square, square};
}

WindowPlace placeWindow(const ScreenRect& usable, const FrameExtents& frame, int side) {
    const int across = frame.left + frame.right;
    const int down = frame.top + frame.bottom;
    const int fitting = std::min({side, usable.width - across, usable.height - down});
    const int square = std::max(fitting, leastWindowSide);
    WindowPlace place;
    // Where the least side outgrows the usable area the difference is negative, and the window
    // hangs over about equally on both sides.
    place.frameCorner.x = usable.x + (usable.width - square - across) / 2;
    place.frameCorner.y = usable.y + (usable.height - square - down) / 2;
    place.inside = {place.frameCorner.x + frame.left, place.frameCorner.y + frame.top, square,
                    square};
    return place;
}
