#pragma once

#include "PlayClock.hpp"

#include <SFML/System/Time.hpp>

// A clock of the world's own (the sand's, the wisp's punches) on the process's one time played,
// which stands still while the game is paused, so that nothing the world times runs on through
// a pause. The shell hands that time the game clock's reading every frame (follow) and pauses it
// (the played clock); until it does, the reading is a steady clock's of its own, so that the
// world alone (its tests) sees a plain clock where nothing pauses it.
class WorldClock {
  public:
    WorldClock();
    sf::Time getElapsedTime() const;
    sf::Time restart();

    // The game clock reads `reading`: from now on the world's clocks read that.
    static void follow(sf::Time reading);
    // The time played of the whole process, which the shell pauses and reads.
    static PlayClock& playedClock();
    // The time played stands from `ago` before the reading (a stop noticed late is left out
    // whole, never back into the pause before), until goOn. Every world clock stands together.
    static void standStill(sf::Time ago = sf::Time::Zero);
    static void goOn();
    static sf::Time played();

  private:
    sf::Time start;
};
