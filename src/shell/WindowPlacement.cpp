/*
 * Works out, in whole desktop pixels, which monitor a window belongs to and where its square goes
 * there. Every choice rests on the shared area of two rectangles: it picks the monitor, trims it
 * to the work area and tells whether a window is still in view. Opening and rescuing a window
 * share the same centring. Nothing is stored between calls.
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
    // Strictly more is needed to take over, so on a tie the earlier monitor stays.
    for (std::size_t i = 0; i < desktop.monitors.size(); ++i) {
        const long shared = area(overlap(desktop.monitors[i], window));
        if (shared > mostArea) {
            most = i;
            mostArea = shared;
        }
    }
    return most;
}

ScreenRect usableArea(const Desktop& desktop, std::size_t monitor) {
    // Throws std::out_of_range for an index past the list, so also when there are no monitors.
    const ScreenRect& whole = desktop.monitors.at(monitor);
    if (!desktop.workArea)
        return whole;
    const ScreenRect usable = overlap(whole, *desktop.workArea);
    return area(usable) > 0 ? usable : whole;
}

WindowPlace placeWindow(const ScreenRect& usable, const FrameExtents& frame, int side) {
    const int across = frame.left + frame.right;
    const int down = frame.top + frame.bottom;
    // With 1920 x 1080 usable, a frame 8 across and 34 down and side 1200, this gives 1046, and
    // the frame's corner lands at 433, 0.
    const int fitting = std::min({side, usable.width - across, usable.height - down});
    const int square = std::max(fitting, leastWindowSide);
    WindowPlace place;
    place.frameCorner.x = usable.x + (usable.width - square - across) / 2;
    place.frameCorner.y = usable.y + (usable.height - square - down) / 2;
    place.inside = {place.frameCorner.x + frame.left, place.frameCorner.y + frame.top, square,
                    square};
    return place;
}

ScreenRect keptOnScreen(const Desktop& desktop, const ScreenRect& window) {
    // Measured against the whole monitor, not its usable part, so a window lying partly outside
    // the work area stays put.
    for (const ScreenRect& monitor : desktop.monitors)
        if (area(overlap(monitor, window)) == area(window))
            return window;
    const ScreenRect usable = usableArea(desktop, monitorOf(desktop, window));
    // On none of them (its monitor gone), or too large for its own: placed as when it opens.
    if (area(overlap(usable, window)) == 0 || window.width > usable.width ||
        window.height > usable.height)
        return placeWindow(usable, FrameExtents(), std::min(window.width, window.height)).inside;
    ScreenRect moved = window;
    // The size tests above keep each upper bound from falling below its lower one, which
    // std::clamp requires.
    moved.x = std::clamp(window.x, usable.x, usable.x + usable.width - window.width);
    moved.y = std::clamp(window.y, usable.y, usable.y + usable.height - window.height);
    return moved;
}
