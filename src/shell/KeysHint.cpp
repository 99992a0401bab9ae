/*
 * Keeps one line of text and works out its opacity at each draw from the time played and the
 * moment of dismissal, so there is no fade to step.
 */
#include "KeysHint.hpp"

#include "Lettering.hpp"

#include <algorithm>

namespace {
constexpr float hintLeftEdge = 10.f; // under the status line's own left edge

sf::String fromUtf8(const std::string& line) {
    return sf::String::fromUtf8(line.begin(), line.end());
}
} // namespace

float hintLeft(sf::Time played, std::optional<sf::Time> dismissedAt) {
    if (!dismissedAt || played <= *dismissedAt)
        return 1.f;
    // Dismissed at 2 s and drawn at 2.25 s, faded is 0.25 and 0.75 is left, which draw turns into
    // an alpha of 191.
    const float faded = (played - *dismissedAt).asSeconds() * 1000.f / hintFadeMilliseconds;
    return std::max(0.f, 1.f - faded);
}

void KeysHint::setFont(const sf::Font& font) {
    text.setFont(font);
    text.setCharacterSize(lettering::hint);
    text.setPosition(hintLeftEdge, hintTop);
    showPad(false);
}

void KeysHint::showPad(bool pad) {
    text.setString(fromUtf8(pad ? padLine : keysLine));
}

void KeysHint::dismiss(sf::Time played) {
    // Only the first dismissal counts; a later one would restart the fade.
    if (!dismissedAt)
        dismissedAt = played;
}

void KeysHint::draw(sf::RenderTarget& target, sf::Time played) const {
    const float left = hintLeft(played, dismissedAt);
    if (left <= 0.f)
        return;
    sf::Text shown = text;
    shown.setFillColor(sf::Color(0, 0, 0, static_cast<sf::Uint8>(255.f * left + 0.5f)));
    target.draw(shown);
}
