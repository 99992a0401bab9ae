/*
 * Sound is cut through the listener's global volume, which Pause reads afresh on resuming, so a
 * toggle made while paused still holds afterwards.
 */
#include "Mute.hpp"

#include "Lettering.hpp"
#include "SceneScale.hpp"

#include <SFML/Audio/Listener.hpp>

namespace {
constexpr float margin = 10.f; // as the status line's from its corner
} // namespace

void Mute::setFont(const sf::Font& font) {
    note.setFont(font);
    note.setCharacterSize(lettering::note);
    note.setFillColor(sf::Color::Black);
    note.setString("Sound off");
    // Measured last: font, size and string each change the bounds.
    const sf::FloatRect bounds = note.getLocalBounds();
    // With the origin at the text's top right, its right edge lands at sceneSize - 10, however
    // wide it is.
    note.setOrigin(bounds.left + bounds.width, bounds.top);
    note.setPosition(sceneSize - margin, margin);
}

void Mute::toggle() {
    off = !off;
    sf::Listener::setGlobalVolume(off ? 0.f : 100.f);
}
