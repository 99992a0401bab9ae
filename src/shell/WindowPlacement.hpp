#pragma once

#include "Desktop.hpp"
#include "WindowManners.hpp"

#include <cstddef>
#include <optional>

// The least side the window may be made: smaller, the status line no longer reads.
constexpr int leastWindowSide = 200;

// Where the window goes on the desktop: its inside, and where its frame's top-left corner is
// asked for (a window manager places the frame there; without one the two are the same).
struct WindowPlace {
    ScreenRect inside;
    sf::Vector2i frameCorner;
};

// The monitor that holds the point; the primary one where it is unknown or on none.
std::size_t monitorAt(const Desktop& desktop, std::optional<sf::Vector2i> point);
// The monitor that holds most of the window; the primary one where it is on none.
std::size_t monitorOf(const Desktop& desktop, const ScreenRect& window);
// What a window may take of that monitor: the part of the work area on it, or the whole monitor
// where no work area is known or none of it is on this monitor.
ScreenRect usableArea(const Desktop& desktop, std::size_t monitor);
// Centred in the usable area with its frame: `side` square where that fits, else the largest
// square that does, never below leastWindowSide.
WindowPlace placeWindow(const ScreenRect& usable, const FrameExtents& frame, int side);
// The window as it is where it is wholly on a monitor; else moved onto the one that holds most
// of it, or centred, as large as fits, where it is too large for that one or on none: where no
// window manager keeps it on the screen when the screen shrinks or a monitor goes.
ScreenRect keptOnScreen(const Desktop& desktop, const ScreenRect& window);
