/*
 * Draws sprites and strips in the cheapest way that still gives the right pixels. drawStrip puts a
 * strip on whole pixels, has its picture learnt when its opaque rows are first needed, and copies
 * it through its ScaledStrip; where that cannot be done it falls back on draw. Both maps are keyed
 * by the texture's address, so a texture must stay where it is, with its pixels unchanged, once it
 * is in them.
 */
#include "DrawPolicy.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

void DrawPolicy::learn(const sf::Texture& texture) const {
    opaqueFrom[&texture] = opaqueRowsFrom(texture.copyToImage());
}

// A picture never learnt counts as not opaque and is blended. The height is tested because
// opaqueRowsFrom gives 0 for an empty picture too.
bool DrawPolicy::opaque(const sf::Texture& texture) const {
    const auto found = opaqueFrom.find(&texture);
    return found != opaqueFrom.end() && found->second == 0 && texture.getSize().y > 0;
}

void DrawPolicy::draw(sf::RenderTarget& target, const sf::Sprite& sprite) const {
    if (!shortcuts) {
        target.draw(sprite);
        return;
    }
    if (!inView(sprite.getGlobalBounds(), target.getView()))
        return;
    const sf::Texture* texture = sprite.getTexture();
    // The sprite's colour multiplies the picture's alpha, so a faded sprite has to be blended even
    // when its picture is opaque.
    if (texture && opaque(*texture) && sprite.getColor().a == 255)
        target.draw(sprite, sf::BlendNone);
    else
        target.draw(sprite);
}

void DrawPolicy::drawStrip(sf::RenderTarget& target, const sf::Sprite& strip) const {
    const sf::Sprite placed = onWholePixel(target, strip);
    const sf::Texture* texture = placed.getTexture();
    const sf::IntRect rect = placed.getTextureRect();
    if (!shortcuts || !scalable(target, placed) || rect.top < 0 ||
        rect.top + rect.height > static_cast<int>(texture->getSize().y)) {
        draw(target, placed);
        return;
    }
    // A filtered sample reads the picture's rows round it, and from a mipmap of a reduced
    // picture each of its rows stands for more of them.
    const sf::View& view = target.getView();
    const float rowsPerPixel = std::abs(view.getSize().y) /
                               static_cast<float>(target.getViewport(view).height) /
                               placed.getScale().y;
    // With 600 view units on 300 pixels and a scale of 0.5, a pixel spans 600 / 300 / 0.5 = 4 rows
    // and the reach is 8 + 1 = 9. An enlarged picture counts as 1 row per pixel, which gives 3.
    const int reach = static_cast<int>(std::ceil(2.f * std::max(1.f, rowsPerPixel))) + 1;
    // Counted from the rectangle's top, not the picture's: opaque from row 40, with the top at 10
    // and a reach of 3, gives 33. At 0 or below, no rows need drawing above the copy.
    const auto firstCopied = [&] {
        if (opaqueFrom.find(texture) == opaqueFrom.end())
            learn(*texture);
        const int from = opaqueFrom[texture];
        return from == 0 ? 0 : from - rect.top + reach;
    };
    ScaledStrip& scaled = strips[texture];
    if (!scaled.ready(target, placed, firstCopied)) {
        draw(target, placed);
        return;
    }
    const int first = firstCopied();
    if (first > 0) {
        // The rows above drawn as they are, and a few more, so that no row between is left
        // out: the copy covers them again.
        sf::Sprite above = placed;
        above.setTextureRect(
            sf::IntRect(rect.left, rect.top, rect.width, std::min(rect.height, first + reach)));
        draw(target, above);
    }
    scaled.draw(target, placed);
}

// Looks with find, since operator[] would add an empty strip for a picture merely asked about.
bool DrawPolicy::copies(const sf::Texture& strip) const {
    const auto found = strips.find(&strip);
    return found != strips.end() && found->second.holdsPicture();
}

bool inView(const sf::FloatRect& bounds, const sf::View& view) {
    if (view.getRotation() != 0.f)
        return true;
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f centre = view.getCenter();
    // A flipped view has a negative size: its corner is still the smaller coordinate.
    const sf::FloatRect shown(centre.x - std::abs(size.x) / 2.f, centre.y - std::abs(size.y) / 2.f,
                              std::abs(size.x), std::abs(size.y));
    return bounds.intersects(shown);
}

bool opaqueThroughout(const sf::Image& image) {
    return image.getSize().x > 0 && image.getSize().y > 0 && opaqueRowsFrom(image) == 0;
}

// Goes up from the last row and stops at the first one with a pixel that is not opaque. As `row`
// counts from 1, it is already the index of the row below: with 4 rows and a clear pixel in row 1,
// it returns 2.
int opaqueRowsFrom(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const sf::Uint8* rgba = image.getPixelsPtr();
    for (unsigned row = size.y; row > 0; --row) {
        const sf::Uint8* pixel = rgba + static_cast<std::size_t>(row - 1) * size.x * 4;
        for (unsigned x = 0; x < size.x; ++x)
            if (pixel[4 * x + 3] != 255)
                return static_cast<int>(row);
    }
    return 0;
}
