#include "FullScreen.hpp"

#include "Scene.hpp"
#include "WindowManners.hpp"
#include "WindowPlacement.hpp"

namespace {
// As the display has it now: SFML's size is the one its last event reported, which a move made
// this frame has not reached yet.
ScreenRect areaOf(const sf::RenderWindow& window) {
    return windowArea(window.getSystemHandle());
}

void setArea(sf::RenderWindow& window, const ScreenRect& area) {
    setWindowArea(window.getSystemHandle(), area.x, area.y, area.width, area.height);
}

void coverMonitor(sf::RenderWindow& window, const Desktop& desktop) {
    setArea(window, desktop.monitors[monitorOf(desktop, areaOf(window))]);
}
} // namespace

void FullScreen::toggle(sf::RenderWindow& window) {
    const sf::WindowHandle handle = window.getSystemHandle();
    if (windowManagerRuns()) {
        full = !shownFullScreen(handle);
        if (full)
            windowed = areaOf(window);
        askFullScreen(handle, full);
        return;
    }
    const Desktop desktop = readDesktop();
    if (!full) {
        windowed = areaOf(window);
        coverMonitor(window, desktop);
        full = true;
        markFullScreen(handle, true);
        return;
    }
    // Back where it was, on the screen as it is now; placed afresh on its monitor where the
    // window manager's toggle took it to full screen before the window manager died.
    const ScreenRect back =
        windowed ? keptOnScreen(desktop, *windowed)
                 : placeWindow(usableArea(desktop, monitorOf(desktop, areaOf(window))),
                               FrameExtents(), static_cast<int>(scene::windowWidth))
                       .inside;
    setArea(window, back);
    full = false;
    markFullScreen(handle, false);
}

void FullScreen::follow(const sf::RenderWindow& window) {
    if (!windowManagerRuns())
        return;
    const bool shown = shownFullScreen(window.getSystemHandle());
    if (shown && !full)
        windowed.reset(); // where it was is the window manager's to know
    full = shown;
}

void FullScreen::followDesktop(sf::RenderWindow& window) {
    if (!desktopChanged() || windowManagerRuns())
        return;
    const Desktop desktop = readDesktop();
    if (full) {
        coverMonitor(window, desktop);
        return;
    }
    const ScreenRect now = areaOf(window);
    const ScreenRect kept = keptOnScreen(desktop, now);
    if (!(kept == now))
        setArea(window, kept);
}
