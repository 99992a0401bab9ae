/*
 * Switches full screen through the window manager where one runs, and otherwise by resizing the
 * window and remembering its old place in `windowed`.
 */
#include "FullScreen.hpp"

#include "WindowManners.hpp"
#include "WindowPlacement.hpp"

void FullScreen::toggle(sf::RenderWindow& window) {
    const sf::WindowHandle handle = window.getSystemHandle();
    if (windowManagerRuns()) {
        // `full` holds what is asked for here; follow later replaces it with what is shown.
        full = !shownFullScreen(handle);
        askFullScreen(handle, full);
        return;
    }
    if (!full) {
        const sf::Vector2i at = window.getPosition();
        const sf::Vector2u size = window.getSize();
        // Saved before the window is moved, as its old place cannot be read afterwards.
        windowed = {at.x, at.y, static_cast<int>(size.x), static_cast<int>(size.y)};
        const Desktop desktop = readDesktop();
        const ScreenRect monitor = desktop.monitors[monitorOf(desktop, windowed)];
        setWindowArea(handle, monitor.x, monitor.y, monitor.width, monitor.height);
        full = true;
        return;
    }
    setWindowArea(handle, windowed.x, windowed.y, windowed.width, windowed.height);
    full = false;
}

void FullScreen::follow(const sf::RenderWindow& window) {
    if (windowManagerRuns())
        full = shownFullScreen(window.getSystemHandle());
}
