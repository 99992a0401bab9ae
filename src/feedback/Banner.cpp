#include "Banner.hpp"

namespace {
const sf::Color lightText(255, 236, 179);
const sf::Vector2f margin(24.f, 14.f);
constexpr float border = 3.f;
} // namespace

void Banner::setFont(const sf::Font& font) {
    text.setFont(font);
    text.setCharacterSize(34);
    text.setFillColor(lightText);
    text.setOutlineColor(sf::Color(40, 24, 10));
    text.setOutlineThickness(2.f);
    panel.setFillColor(sf::Color(20, 16, 28, 200));
    panel.setOutlineColor(sf::Color(lightText.r, lightText.g, lightText.b, 220));
    panel.setOutlineThickness(border);
}

// Laid out around (0, 0), the text's top centre; draw moves it where it goes.
void Banner::setString(const sf::String& line) {
    text.setString(line);
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(bounds.left + bounds.width / 2.f, bounds.top);
    panel.setSize(sf::Vector2f(bounds.width, bounds.height) + 2.f * margin);
    panel.setOrigin(panel.getSize().x / 2.f, margin.y);
}

float Banner::height() const {
    return panel.getSize().y + 2.f * border;
}

void Banner::draw(sf::RenderTarget& target, sf::Vector2f topCentre) const {
    if (!shown())
        return;
    sf::RenderStates at;
    at.transform.translate(topCentre);
    target.draw(panel, at);
    target.draw(text, at);
}
