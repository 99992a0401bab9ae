#include "DrawPolicy.hpp"

#include "AssetManager.hpp"
#include "Resources.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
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

// A box of target pixels, from the top left, ends excluded.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

PixelBox boxOf(const sf::IntRect& rect) {
    return {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
}

PixelBox within(PixelBox box, const sf::IntRect& area) {
    box.left = std::max(box.left, area.left);
    box.top = std::max(box.top, area.top);
    box.right = std::min(box.right, area.left + area.width);
    box.bottom = std::min(box.bottom, area.top + area.height);
    return box;
}

// The target pixels that `local` (in the sprite's own coordinates) reaches under an unrotated
// view: every pixel it may touch, a pixel more on each side (`outward`), or only pixels
// wholly inside it, a pixel less on each side.
PixelBox pixelsOf(const sf::RenderTarget& target, const sf::Transform& toView,
                  const sf::FloatRect& local, bool outward) {
    const sf::View& view = target.getView();
    const sf::IntRect viewport = target.getViewport(view);
    const sf::FloatRect at = toView.transformRect(local);
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f corner = view.getCenter() - size / 2.f;
    const double perX = viewport.width / static_cast<double>(size.x);
    const double perY = viewport.height / static_cast<double>(size.y);
    const double left = viewport.left + (at.left - corner.x) * perX;
    const double top = viewport.top + (at.top - corner.y) * perY;
    const double right = left + at.width * perX;
    const double bottom = top + at.height * perY;
    PixelBox box;
    if (outward) {
        box = {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
               static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
    } else {
        box = {static_cast<int>(std::ceil(left)) + 1, static_cast<int>(std::ceil(top)) + 1,
               static_cast<int>(std::floor(right)) - 1, static_cast<int>(std::floor(bottom)) - 1};
    }
    return within(box, viewport);
}

// How many of the picture's pixels away a window pixel's colour may come from: a filtered
// sample reads its neighbours, and at a smaller scale a mipmap's pixel stands for more of them.
float filterReach(const sf::RenderTarget& target, const sf::Sprite& sprite) {
    const sf::View& view = target.getView();
    const float pixelsPerUnit =
        static_cast<float>(target.getViewport(view).width) / std::abs(view.getSize().x);
    const sf::Vector2f scale = sprite.getScale();
    const float drawnScale = std::min(std::abs(scale.x), std::abs(scale.y)) * pixelsPerUnit;
    return 4.f * std::max(1.f, 1.f / drawnScale) + 2.f;
}

// `sprite` drawn in `box` alone (GL's scissor box, which counts rows from the bottom); the
// target's context is active.
void drawIn(sf::RenderTarget& target, const sf::Sprite& sprite, const sf::RenderStates& states,
            bool untinted, const PixelBox& box) {
    if (box.empty())
        return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.left, static_cast<GLint>(target.getSize().y) - box.bottom, box.right - box.left,
              box.bottom - box.top);
    if (untinted)
        drawUntinted(target, sprite, states);
    else
        target.draw(sprite, states);
    glDisable(GL_SCISSOR_TEST);
}
} // namespace

void DrawPolicy::learnPictures() {
    for (const std::string& key : neededPictureKeys())
        learn(AssetManager::getTexture(key));
}

void DrawPolicy::learn(const sf::Texture& texture) {
    const sf::Image image = texture.copyToImage();
    const Picture picture = pictureOf(image);
    pictures[&texture] = picture;
    if (picture.opaqueBottom > picture.opaqueTop) {
        copies.learn(texture, image);
        steadyRows.learn(texture, image);
    }
}

bool DrawPolicy::opaque(const sf::Texture& texture) const {
    const auto found = pictures.find(&texture);
    return found != pictures.end() && found->second.opaque;
}

void DrawPolicy::draw(sf::RenderTarget& target, const sf::Sprite& sprite) const {
    const sf::Texture* texture = sprite.getTexture();
    const auto found = texture ? pictures.find(texture) : pictures.end();
    if (!shortcuts || found == pictures.end()) {
        target.draw(sprite);
        return;
    }
    const sf::View& view = target.getView();
    if (!inView(sprite.getGlobalBounds(), view))
        return;
    if (!target.setActive(true)) {
        target.draw(sprite);
        return;
    }
    const Picture& picture = found->second;
    const sf::Color colour = sprite.getColor();
    const bool untinted = colour == sf::Color::White;
    sf::RenderStates unblended(sf::BlendNone);
    const sf::RenderStates blended;
    if (picture.opaque || view.getRotation() != 0.f || view.getSize().x <= 0.f ||
        view.getSize().y <= 0.f) {
        const sf::RenderStates& states = picture.opaque && colour.a == 255 ? unblended : blended;
        const sf::Vector2u size = target.getSize();
        const sf::IntRect whole(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
        if (picture.opaque && copies.copy(target, sprite, whole))
            return;
        if (picture.opaque && colour.a == 255 &&
            steadyRows.draw(target, sprite, whole, [&](const sf::IntRect& rows) {
                drawIn(target, sprite, states, untinted, boxOf(rows));
            }))
            return;
        if (untinted)
            drawUntinted(target, sprite, states);
        else
            target.draw(sprite, states);
        return;
    }

    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Vector2i size(texture->getSize());
    const bool columnsWithin = rect.left >= 0 && rect.width > 0 && rect.left + rect.width <= size.x;
    const bool rowsWithin = rect.top >= 0 && rect.height > 0 && rect.top + rect.height <= size.y;
    const float reach = filterReach(target, sprite);
    sf::FloatRect drawn(0.f, 0.f, static_cast<float>(std::abs(rect.width)),
                        static_cast<float>(std::abs(rect.height)));
    // A repeated picture's filter reads across its edges into the other side: no border cut.
    if (columnsWithin && rowsWithin && !texture->isRepeated()) {
        if (picture.shown.width == 0)
            return; // transparent throughout: blended, it changes nothing
        const sf::FloatRect shown(static_cast<float>(picture.shown.left - rect.left) - reach,
                                  static_cast<float>(picture.shown.top - rect.top) - reach,
                                  static_cast<float>(picture.shown.width) + 2.f * reach,
                                  static_cast<float>(picture.shown.height) + 2.f * reach);
        sf::FloatRect cut;
        if (!drawn.intersects(shown, cut))
            return;
        drawn = cut;
    }
    const sf::Transform& toView = sprite.getTransform();
    const PixelBox outer = pixelsOf(target, toView, drawn, true);

    PixelBox band;
    const sf::Vector2f scale = sprite.getScale();
    if (rowsWithin && colour.a == 255 && sprite.getRotation() == 0.f && scale.x > 0.f &&
        scale.y > 0.f) {
        const float top = static_cast<float>(picture.opaqueTop - rect.top) + reach;
        const float bottom = static_cast<float>(picture.opaqueBottom - rect.top) - reach;
        if (bottom > top) {
            band = pixelsOf(target, toView,
                            sf::FloatRect(drawn.left, top, drawn.width, bottom - top), false);
            band.left = outer.left;
            band.right = outer.right;
            band.top = std::max(band.top, outer.top);
            band.bottom = std::min(band.bottom, outer.bottom);
        }
    }
    if (band.empty()) {
        drawIn(target, sprite, blended, untinted, outer);
        return;
    }
    drawIn(target, sprite, blended, untinted, {outer.left, outer.top, outer.right, band.top});
    const sf::IntRect bandRect(band.left, band.top, band.right - band.left, band.bottom - band.top);
    if (!copies.copy(target, sprite, bandRect) &&
        !steadyRows.draw(target, sprite, bandRect, [&](const sf::IntRect& rows) {
            drawIn(target, sprite, unblended, untinted, boxOf(rows));
        }))
        drawIn(target, sprite, unblended, untinted, band);
    drawIn(target, sprite, blended, untinted, {outer.left, band.bottom, outer.right, outer.bottom});
}

DrawPolicy::Picture pictureOf(const sf::Image& image) {
    DrawPolicy::Picture picture;
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0)
        return picture;
    const sf::Uint8* rgba = image.getPixelsPtr();
    unsigned left = size.x, top = size.y, right = 0, bottom = 0;
    unsigned runStart = 0;
    unsigned bestStart = 0, bestLength = 0;
    bool everyPixel = true;
    for (unsigned y = 0; y < size.y; ++y) {
        bool rowOpaque = true;
        const sf::Uint8* row = rgba + static_cast<std::size_t>(y) * size.x * 4;
        for (unsigned x = 0; x < size.x; ++x) {
            const sf::Uint8 alpha = row[4 * x + 3];
            rowOpaque = rowOpaque && alpha == 255;
            if (alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        everyPixel = everyPixel && rowOpaque;
        if (!rowOpaque)
            runStart = y + 1;
        else if (y + 1 - runStart > bestLength) {
            bestStart = runStart;
            bestLength = y + 1 - runStart;
        }
    }
    picture.opaque = everyPixel;
    if (right > left)
        picture.shown = sf::IntRect(static_cast<int>(left), static_cast<int>(top),
                                    static_cast<int>(right - left), static_cast<int>(bottom - top));
    picture.opaqueTop = static_cast<int>(bestStart);
    picture.opaqueBottom = static_cast<int>(bestStart + bestLength);
    return picture;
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
    return pictureOf(image).opaque;
}
