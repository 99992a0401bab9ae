#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>

// The switch between the window and full screen at the desktop's own mode, never another, and
// back to the window as it was. The window is made anew each time; the pictures live in the
// catalogue, on SFML's shared context, and outlast it.
class FullScreen {
  public:
    bool on() const { return full; }
    // The frame pacer of the run goes on as it was: the driver is the same, and SFML reports a
    // refused vertical sync only once a process anyway.
    void toggle(sf::RenderWindow& window);

  private:
    bool full = false;
    sf::Vector2u windowSize;
    sf::Vector2i windowPosition;
};
