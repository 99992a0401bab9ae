#pragma once

#include <SFML/System/Time.hpp>

// The pointer over the scene in full screen: hidden once it has rested there a while, shown
// again as soon as it moves. In a window it always shows. Times are the game clock's.
class PointerRest {
  public:
    static constexpr float restSeconds = 2.f;
    void moved(sf::Time now) { lastMove = now; }
    bool shown(sf::Time now, bool fullScreen) const {
        return !fullScreen || now - lastMove < sf::seconds(restSeconds);
    }

  private:
    sf::Time lastMove;
};
