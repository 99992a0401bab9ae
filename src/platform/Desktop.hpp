#pragma once

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <optional>
#include <vector>

// A rectangle of the desktop, in screen pixels: a monitor, a work area, a window.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(sf::Vector2i point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    sf::Vector2i centre() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const ScreenRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// What the desktop offers the game's window, asked when it needs placing.
struct Desktop {
    std::vector<ScreenRect> monitors; // never empty: the whole screen where nothing else is known
    std::size_t primary = 0;
    // What the window manager leaves free of panels and docks, across the whole desktop; none
    // where no window manager says.
    std::optional<ScreenRect> workArea;
    std::optional<sf::Vector2i> pointer;
};

// The monitors (XRandR 1.5's, else the CRTCs in use, else the screen), the work area
// (_NET_WORKAREA of the current desktop, where a window manager lives) and the pointer, on X11.
Desktop readDesktop();

// Whether the screen's size, its monitors or the window manager (started, or gone) changed since
// the last call; the first call starts listening and tells of nothing before it. Cheap enough
// for every frame: it reads only what has come.
bool desktopChanged();
