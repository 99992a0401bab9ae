#pragma once

#include <SFML/System/Time.hpp>

// A clock of the world's own (the sand's, the wisp's punches): it reads the time played, which
// stands still while the game is paused, so that nothing the world times runs on through a pause.
// While nothing pauses it reads as a plain clock does.
class WorldClock {
  public:
    WorldClock();
    sf::Time getElapsedTime() const;
    sf::Time restart();

    // The time played stands from `ago` before now (a stop noticed late is left out whole),
    // until goOn. Process-wide: every world clock stands together.
    static void standStill(sf::Time ago = sf::Time::Zero);
    static void goOn();
    static sf::Time played();

  private:
    sf::Time start;
};
