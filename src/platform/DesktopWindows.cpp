#include "Desktop.hpp"

#include <windows.h>

#include <algorithm>

namespace {
ScreenRect fromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM into) {
    auto& desktop = *reinterpret_cast<Desktop*>(into);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // TRUE goes on with the next monitor; this one is left out.
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        desktop.primary = desktop.monitors.size();
    desktop.monitors.push_back(fromRect(info.rcMonitor));
    // The work area as X11 gives it: one rectangle across the desktop, here the bounds of every
    // monitor's own (the taskbar left out of each).
    const ScreenRect work = fromRect(info.rcWork);
    if (!desktop.workArea) {
        desktop.workArea = work;
    } else {
        ScreenRect& all = *desktop.workArea;
        // Both far edges are worked out before x and y move, as they depend on the old ones.
        // Joining 0 to 1920 with -1280 to 0 gives right 1920, x -1280, width 3200; moving x first
        // would make right 640.
        const int right = std::max(all.x + all.width, work.x + work.width);
        const int bottom = std::max(all.y + all.height, work.y + work.height);
        all.x = std::min(all.x, work.x);
        all.y = std::min(all.y, work.y);
        all.width = right - all.x;
        all.height = bottom - all.y;
    }
    return TRUE;
}
} // namespace

Desktop readDesktop() {
    Desktop desktop;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&desktop));
    if (desktop.monitors.empty())
        desktop.monitors.push_back(
            {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    POINT pointer{};
    if (GetCursorPos(&pointer))
        desktop.pointer = sf::Vector2i(pointer.x, pointer.y);
    return desktop;
}

// Windows keeps a window on its monitors itself.
bool desktopChanged() {
    return false;
}
