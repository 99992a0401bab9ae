/*
 * Draws a line of text on a bordered panel, finds where a stack of such banners can go without
 * covering a given area, and eases a banner from one place to another. A place is the text's top
 * centre and a scale, which drawing, measuring and sliding share. setFont must come before
 * setString, which sizes the panel from the text as it then measures.
 */
#include "Banner.hpp"

#include "Lettering.hpp"

#include <algorithm>

namespace {
const sf::Color lightText(255, 236, 179);
const sf::Vector2f margin(24.f, 14.f);
constexpr float border = 3.f;
constexpr float clearance = 16.f; // between a moved banner and what it keeps clear of
} // namespace

// sf::Text keeps a pointer to the font, so the font must outlive the banner.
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

// Includes the border, which SFML draws outside the panel's size: at scale 1 the top is 14 + 3 =
// 17 above the text's top.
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
    return placeClearOf({&banner}, usual, 0.f, keepClear, besides, rightEdge).places.front();
}

// Moves the stack only if a banner would cover keepClear, and then as one block with one scale.
BannerLayout placeClearOf(const std::vector<const Banner*>& banners, sf::Vector2f usual, float gap,
                          const sf::FloatRect& keepClear, const sf::FloatRect& besides,
                          float rightEdge) {
    BannerLayout layout;
    std::vector<BannerPlace>& places = layout.places;
    bool covering = false;
    float top = 0.f, bottom = 0.f, width = 0.f; // of the whole stack where it usually goes
    for (const Banner* banner : banners) {
        places.push_back({sf::Vector2f(usual.x, usual.y), 1.f});
        const sf::FloatRect covers = banner->boundsAt(places.back());
        covering = covering || covers.intersects(keepClear);
        top = places.size() == 1 ? covers.top : top;
        bottom = covers.top + covers.height;
        width = std::max(width, covers.width);
        usual.y += banner->height() + gap;
    }
    const float left = besides.left + besides.width + clearance;
    const float right = rightEdge - clearance;
    const float room = right - left, height = bottom - top;
    // An empty list leaves here too, as nothing covers, so the divisions below never meet a zero
    // height or width.
    if (!covering || room <= 0.f || keepClear.top <= 2.f * clearance)
        return layout;
    // With keepClear.top at 132 and a stack 200 high, the band is 132 - 32 = 100 and the scale 0.5
    // if the width allows; boxTop is then 16.
    const float scale = std::min({1.f, room / width, (keepClear.top - 2.f * clearance) / height});
    // Centred in the room and in the band, each text's top where boundsAt puts it.
    const float boxTop = (keepClear.top - height * scale) / 2.f;
    for (BannerPlace& place : places)
        place = {sf::Vector2f((left + right) / 2.f, boxTop + (place.topCentre.y - top) * scale),
                 scale};
    layout.aside = true;
    return layout;
}

// The first call jumps to its target; atOnce jumps only when the target changes, so a slide
// already under way to the same target runs on.
BannerPlace SlidingPlace::follow(const BannerPlace& target, sf::Time now, bool atOnce) {
    if (!placed || (atOnce && target != to)) {
        placed = true;
        from = to = target;
        since = now;
    } else if (target != to) {
        // Taken before to and since change, as shownAt reads both; a slide turned midway thus goes
        // on from where it is seen.
        from = shownAt(now);
        to = target;
        since = now;
    }
    return shownAt(now);
}

BannerPlace SlidingPlace::shownAt(sf::Time now) const {
    const float t =
        std::clamp((now - since).asSeconds() * 1000.f / bannerSlideMilliseconds, 0.f, 1.f);
    // Starts and ends at zero speed: t = 0.25 gives about 0.16, and 0.5 gives 0.5.
    const float eased = t * t * (3.f - 2.f * t);
    return {from.topCentre + (to.topCentre - from.topCentre) * eased,
            from.scale + (to.scale - from.scale) * eased};
}
