#pragma once

#include <SFML/System/Time.hpp>

#include <optional>

// The time played: a clock's reading less every span the game stood paused. Read from readings
// handed in, so a run that is never paused gets the reading itself.
class PlayClock {
  public:
    // A stop from before the last going on (a stop noticed late, reaching back) stops at that
    // going on: no span is left out twice.
    void stop(sf::Time reading);
    void go(sf::Time reading);
    bool stopped() const { return stoppedAt.has_value(); }
    // While stopped, the time played when it stopped.
    sf::Time played(sf::Time reading) const;

  private:
    sf::Time pausedFor;
    sf::Time wentOnAt;
    std::optional<sf::Time> stoppedAt;
};
