#include "WindowManners.hpp"

#include <windows.h>

namespace {
// The window as it was before full screen, to go back to.
LONG_PTR windowedStyle = 0;
WINDOWPLACEMENT windowedPlace{};
} // namespace

// Windows' own shell always manages the windows; its full screen is a window without a frame
// over the whole monitor, which the game makes itself (askFullScreen).
bool windowManagerRuns() {
    return true;
}

// Windows names a window's process itself. A least size would need a window procedure of the
// game's own, which SFML keeps: the scene keeps its shape at any size all the same.
void setWindowManners(sf::WindowHandle, int) {}

FrameExtents frameExtents(sf::WindowHandle window) {
    RECT outside{}, inside{};
    if (!GetWindowRect(window, &outside) || !GetClientRect(window, &inside))
        return {};
    POINT topLeft{inside.left, inside.top}, bottomRight{inside.right, inside.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return {static_cast<int>(topLeft.x - outside.left),
            static_cast<int>(outside.right - bottomRight.x),
            static_cast<int>(topLeft.y - outside.top),
            static_cast<int>(outside.bottom - bottomRight.y)};
}

void askFullScreen(sf::WindowHandle window, bool on) {
    if (on == shownFullScreen(window))
        return;
    if (on) {
        windowedStyle = GetWindowLongPtrW(window, GWL_STYLE);
        windowedPlace.length = sizeof windowedPlace;
        GetWindowPlacement(window, &windowedPlace);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        SetWindowLongPtrW(window, GWL_STYLE, windowedStyle & ~WS_OVERLAPPEDWINDOW);
        const RECT& area = monitor.rcMonitor;
        SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        return;
    }
    SetWindowLongPtrW(window, GWL_STYLE, windowedStyle);
    SetWindowPlacement(window, &windowedPlace);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

bool shownFullScreen(sf::WindowHandle window) {
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == 0;
}

// Windows' shell always runs: it keeps the window's state itself.
void markFullScreen(sf::WindowHandle, bool) {}

ScreenRect windowArea(sf::WindowHandle window) {
    RECT inside{};
    if (!GetClientRect(window, &inside))
        return {};
    POINT topLeft{inside.left, inside.top};
    ClientToScreen(window, &topLeft);
    return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
            static_cast<int>(inside.right - inside.left),
            static_cast<int>(inside.bottom - inside.top)};
}

void setWindowArea(sf::WindowHandle window, int x, int y, int width, int height) {
    RECT area{x, y, x + width, y + height};
    AdjustWindowRectEx(&area, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOOWNERZORDER);
}

// SFML makes the window on Windows, centred rightly; the game then places it.
sf::WindowHandle makeWindow(const std::function<ScreenRect(const FrameExtents&)>&, const char*,
                            int) {
    return nullptr;
}

void drawIn(sf::Window& window, sf::WindowHandle made) {
    window.create(made, sf::ContextSettings());
}
