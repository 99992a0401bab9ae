#pragma once

#include "Desktop.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

// Full screen on the monitor the window is on, and back to the window as it was. Where a window
// manager runs it is asked (_NET_WM_STATE_FULLSCREEN), so that its panels, Alt+Tab and its own
// full-screen toggle agree with the game; where none does, the window covers its monitor itself.
// The window stays the same window throughout.
class FullScreen {
  public:
    bool on() const { return full; }
    // The opposite of what is on screen now, whoever put it there.
    void toggle(sf::RenderWindow& window);
    // Learns what the window manager shows now, which its own toggle may have changed.
    void follow(const sf::RenderWindow& window);

  private:
    bool full = false;
    ScreenRect windowed; // where the window was, to go back to where no window manager does it
};
