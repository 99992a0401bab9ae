#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

// The sound switched off and on again, the music and every sound at once, through the listener's
// volume; a note in the top-right corner says so while it is off.
class Mute {
  public:
    void setFont(const sf::Font& font);
    void toggle();
    bool muted() const { return off; }
    const sf::Text& getNote() const { return note; }

  private:
    bool off = false;
    sf::Text note;
};
