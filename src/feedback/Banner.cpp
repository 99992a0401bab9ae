#include "Banner.hpp"

#include "Lettering.hpp"

#include <algorithm>

namespace {
const sf::Color lightText(255, 236, 179);
const sf::Vector2f margin(24.f, 14.f);
constexpr float border = 3.f;
constexpr float clearance = 16.f; // between a moved banner and what it keeps clear of
} // namespace

void Banner::setFont(const sf::Font& font) {
    text.setFont(font);
    text.setCharacterSize(lettering::banner);
    text.setFillColor(lightText);
    text.setOutlineColor(sf::Color(40, 24, 10));
    text.setOutlineThickness(static_cast<float>(lettering::bannerOutline));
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

sf::FloatRect Banner::boundsAt(const BannerPlace& place) const {
    const float width = (panel.getSize().x + 2.f * border) * place.scale;
    const float top = place.topCentre.y - (margin.y + border) * place.scale;
    return sf::FloatRect(place.topCentre.x - width / 2.f, top, width, height() * place.scale);
}

void Banner::draw(sf::RenderTarget& target, sf::Vector2f topCentre) const {
    draw(target, BannerPlace{topCentre});
}

void Banner::draw(sf::RenderTarget& target, const BannerPlace& place) const {
    if (!shown())
        return;
    sf::RenderStates at;
    at.transform.translate(place.topCentre);
    at.transform.scale(place.scale, place.scale);
    target.draw(panel, at);
    target.draw(text, at);
}

BannerPlace placeClearOf(const Banner& banner, sf::Vector2f usual, const sf::FloatRect& keepClear,
                         const sf::FloatRect& besides, float rightEdge) {
    const BannerPlace there{usual};
    const sf::FloatRect covers = banner.boundsAt(there);
    if (!covers.intersects(keepClear))
        return there;
    const float left = besides.left + besides.width + clearance;
    const float right = rightEdge - clearance;
    const float room = right - left;
    if (room <= 0.f || keepClear.top <= 2.f * clearance)
        return there;
    const float scale =
        std::min({1.f, room / covers.width, (keepClear.top - 2.f * clearance) / covers.height});
    // Centred in the room and in the band, its text's top where boundsAt puts it.
    BannerPlace moved{sf::Vector2f((left + right) / 2.f, 0.f), scale};
    const float boxTop = (keepClear.top - covers.height * scale) / 2.f;
    moved.topCentre.y = boxTop + (usual.y - covers.top) * scale;
    return moved;
}
