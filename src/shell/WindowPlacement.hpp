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
// The size to make a window of before it is sized and placed. SFML on X11 makes it at
// ((W - w) / 2, (W - h) / 2) on a W x H screen, its top worked out from the width, and waits
// until it shows; some window managers (weston's Xwayland) keep a window where it was made.
// So it is made of the size that SFML puts at `corner`, where that is at least `side` each way;
// elsewhere (past the middle of the screen's width) a square tall enough to reach onto the screen
// (on one over twice as wide as high, a window of its own side would be made below the screen
// and never show), to be moved once it shows.
sf::Vector2i sizeToMake(const Desktop& desktop, sf::Vector2i corner, int side);
// Centred in the usable area with its frame: `side` square where that fits, else the largest
// square that does, never below leastWindowSide.
WindowPlace placeWindow(const ScreenRect& usable, const FrameExtents& frame, int side);
