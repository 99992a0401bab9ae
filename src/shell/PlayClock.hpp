#pragma once

#include <SFML/System/Time.hpp>

#include <optional>

// The time played: the game clock's reading less every span the game stood paused. Read from
// the reading the shell hands down, so a run that is never paused gets that reading itself.
class PlayClock {
  public:
    void stop(sf::Time reading);
    void go(sf::Time reading);
    bool stopped() const { return stoppedAt.has_value(); }
    // While stopped, the time played when it stopped.
    sf::Time played(sf::Time reading) const;

  private:
    sf::Time pausedFor;
    std::optional<sf::Time> stoppedAt;
};
