#pragma once

#include "Desktop.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <optional>

// Full screen on the monitor the window is on, and back to the window as it was. Where a window
// manager runs it is asked (_NET_WM_STATE_FULLSCREEN), so that its panels, Alt+Tab and its own
// full-screen toggle agree with the game; where none does, or the one there was has died, the
// window covers its monitor itself. The window stays the same window throughout.
class FullScreen {
  public:
    bool on() const { return full; }
    // The opposite of what is on screen now, whoever put it there.
    void toggle(sf::RenderWindow& window);
    // Learns what the window manager shows now, which its own toggle may have changed.
    void follow(const sf::RenderWindow& window);
    // Each frame: where no window manager runs and the screen or its monitors changed (or the
    // window manager has just gone), full screen covers the window's monitor as it is now, and a
    // window stays on the screen.
    void followDesktop(sf::RenderWindow& window);

  private:
    bool full = false;
    // Where the window was before full screen, to go back to where no window manager does it
    // (one that dies in full screen leaves that to the game); none where the window manager's
    // own toggle took it there.
    std::optional<ScreenRect> windowed;
};
