#include "Stops.hpp"

#include <windows.h>

namespace {
// Set on the window's thread, read on the same: the frame loop pumps the window's messages.
bool wentOn = false;
WNDPROC gameProcedure = nullptr;

LRESULT CALLBACK noteResume(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_POWERBROADCAST && (w == PBT_APMRESUMEAUTOMATIC || w == PBT_APMRESUMESUSPEND))
        wentOn = true;
    return CallWindowProcW(gameProcedure, window, message, w, l);
}
} // namespace

SuspendClocks readSuspendClocks() {
    ULONGLONG awake = 0; // in 100 ns
    QueryUnbiasedInterruptTime(&awake);
    const ULONGLONG all = GetTickCount64(); // in ms
    return {sf::microseconds(static_cast<sf::Int64>(awake / 10)),
            sf::microseconds(static_cast<sf::Int64>(all) * 1000)};
}

void watchStops(sf::WindowHandle window) {
    if (gameProcedure)
        return;
    const HWND handle = static_cast<HWND>(window);
    gameProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteResume)));
}

bool stopEnded() {
    const bool ended = wentOn;
    wentOn = false;
    return ended;
}
