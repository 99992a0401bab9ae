/*
 * Asks Windows afresh at each call whether the window is minimised, keeping no state.
 */
#include "WindowShown.hpp"

#include <windows.h>

bool windowMinimised(sf::WindowHandle window) {
    return IsIconic(static_cast<HWND>(window)) != 0;
}
