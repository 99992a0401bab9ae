#include "DrawPolicy.hpp"

#include "AssetManager.hpp"
#include "Resources.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>
#include <cstddef>

namespace {
// SFML draws every picture multiplied by its vertex colour (the texture environment's
// GL_MODULATE, which SFML never changes). Times white that is the picture's own colour, which
// GL_REPLACE gives without the multiplication, and Mesa's software renderer draws it in fewer
// instructions (the backdrop: about 3 million fewer a frame). Set on the target's context for
// one draw only, so that text and tinted sprites are multiplied as before.
void drawUntinted(sf::RenderTarget& target, const sf::Sprite& sprite,
                  const sf::RenderStates& states) {
    if (!target.setActive(true)) {
        target.draw(sprite, states);
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    target.draw(sprite, states);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
} // namespace

void DrawPolicy::learnPictures() {
    for (const std::string& key : neededPictureKeys())
        learn(AssetManager::getTexture(key));
}

void DrawPolicy::learn(const sf::Texture& texture) {
    if (opaqueThroughout(texture.copyToImage()))
        opaquePictures.insert(&texture);
    else
        opaquePictures.erase(&texture);
}

bool DrawPolicy::opaque(const sf::Texture& texture) const {
    return opaquePictures.count(&texture) > 0;
}

void DrawPolicy::draw(sf::RenderTarget& target, const sf::Sprite& sprite) const {
    const sf::Texture* texture = sprite.getTexture();
    if (!shortcuts || !texture) {
        target.draw(sprite);
        return;
    }
    if (!inView(sprite.getGlobalBounds(), target.getView()))
        return;
    const sf::Color colour = sprite.getColor();
    sf::RenderStates states;
    if (colour.a == 255 && opaque(*texture))
        states.blendMode = sf::BlendNone;
    if (colour == sf::Color::White)
        drawUntinted(target, sprite, states);
    else
        target.draw(sprite, states);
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
    if (pixels == 0)
        return false;
    const sf::Uint8* rgba = image.getPixelsPtr();
    for (std::size_t i = 0; i < pixels; ++i)
        if (rgba[4 * i + 3] != 255)
            return false;
    return true;
}
