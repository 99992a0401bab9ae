#include "DrawPolicy.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"

#include <cmath>
#include <cstddef>

void DrawPolicy::learnPictures() {
    for (const char* key : {pictures::background, pictures::groundTile})
        learn(AssetManager::getTexture(key));
}

void DrawPolicy::learn(const sf::Texture& texture) {
    opaquePictures[&texture] = opaqueThroughout(texture.copyToImage());
}

bool DrawPolicy::opaque(const sf::Texture& texture) const {
    const auto found = opaquePictures.find(&texture);
    return found != opaquePictures.end() && found->second;
}

void DrawPolicy::draw(sf::RenderTarget& target, const sf::Sprite& sprite) const {
    if (!shortcuts) {
        target.draw(sprite);
        return;
    }
    if (!inView(sprite.getGlobalBounds(), target.getView()))
        return;
    const sf::Texture* texture = sprite.getTexture();
    if (texture && opaque(*texture) && sprite.getColor().a == 255)
        target.draw(sprite, sf::BlendNone);
    else
        target.draw(sprite);
}

void DrawPolicy::drawStrip(sf::RenderTarget& target, const sf::Sprite& strip) const {
    const sf::Texture* texture = strip.getTexture();
    if (shortcuts && texture && opaque(*texture) && scalable(target, strip))
        strips[texture].draw(target, strip);
    else
        draw(target, onWholePixel(target, strip));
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
    const sf::Vector2u size = image.getSize();
    const std::size_t pixels = static_cast<std::size_t>(size.x) * size.y;
    const sf::Uint8* rgba = image.getPixelsPtr();
    for (std::size_t at = 0; at < pixels; ++at)
        if (rgba[4 * at + 3] != 255)
            return false;
    return pixels > 0;
}
