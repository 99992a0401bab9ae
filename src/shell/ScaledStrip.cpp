#include "ScaledStrip.hpp"

#include "StripPixels.hpp"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

namespace {
// How the target's view maps scene units to target pixels (an unturned view).
struct Mapping {
    sf::IntRect viewport;
    sf::Vector2f corner; // the view's top left, in scene units
    double perX = 1.0, perY = 1.0;
    // The target pixels that can show anything: the viewport, inside the target.
    int left = 0, top = 0, right = 0, bottom = 0;

    double column(float x) const { return viewport.left + (x - corner.x) * perX; }
    double row(float y) const { return viewport.top + (y - corner.y) * perY; }
};

Mapping mappingOf(const sf::RenderTarget& target) {
    const sf::View& view = target.getView();
    Mapping map;
    map.viewport = target.getViewport(view);
    map.corner = view.getCenter() - view.getSize() / 2.f;
    map.perX = map.viewport.width / static_cast<double>(view.getSize().x);
    map.perY = map.viewport.height / static_cast<double>(view.getSize().y);
    const sf::Vector2u size = target.getSize();
    map.left = std::max(map.viewport.left, 0);
    map.top = std::max(map.viewport.top, 0);
    map.right = std::min(map.viewport.left + map.viewport.width, static_cast<int>(size.x));
    map.bottom = std::min(map.viewport.top + map.viewport.height, static_cast<int>(size.y));
    return map;
}

// Whether `edge` (in target pixels) lies on a pixel's centre, or too near one to tell.
bool onCentre(double edge) {
    const double fraction = edge - std::floor(edge);
    return std::abs(fraction - 0.5) < 1e-3;
}

int nearest(double pixel) {
    return static_cast<int>(std::floor(pixel + 0.5));
}
} // namespace

bool ScaledStrip::Setting::operator==(const Setting& other) const {
    return texture == other.texture && name == other.name && smooth == other.smooth &&
           mipmap == other.mipmap && repeated == other.repeated && rect == other.rect &&
           scale == other.scale && origin == other.origin && y == other.y &&
           rotation == other.rotation && colour == other.colour && viewCentre == other.viewCentre &&
           viewSize == other.viewSize && viewRotation == other.viewRotation &&
           viewport == other.viewport && targetSize == other.targetSize;
}

bool scalable(const sf::RenderTarget& target, const sf::Sprite& strip) {
    const sf::View& view = target.getView();
    const sf::IntRect rect = strip.getTextureRect();
    return strip.getTexture() && strip.getRotation() == 0.f && strip.getScale().x > 0.f &&
           strip.getScale().y > 0.f && rect.width > 0 && rect.height > 0 &&
           strip.getColor() == sf::Color::White && view.getRotation() == 0.f &&
           view.getSize().x > 0.f && view.getSize().y > 0.f;
}

sf::Sprite onWholePixel(const sf::RenderTarget& target, const sf::Sprite& strip) {
    if (target.getView().getRotation() != 0.f)
        return strip;
    const Mapping map = mappingOf(target);
    const sf::Vector2f at = strip.getTransform().transformPoint(0.f, 0.f);
    const sf::Vector2f whole(
        map.corner.x +
            static_cast<float>((nearest(map.column(at.x)) - map.viewport.left) / map.perX),
        map.corner.y + static_cast<float>((nearest(map.row(at.y)) - map.viewport.top) / map.perY));
    sf::Sprite placed = strip;
    placed.move(whole - at);
    return placed;
}

int firstTargetRow(const sf::RenderTarget& target, const sf::Sprite& strip, int row) {
    const Mapping map = mappingOf(target);
    const sf::Vector2f at = strip.getTransform().transformPoint(0.f, static_cast<float>(row));
    return static_cast<int>(std::ceil(map.row(at.y) - 0.5));
}

bool ScaledStrip::ready(const sf::RenderTarget& target, const sf::Sprite& placed,
                        const std::function<int()>& firstRow) {
    const sf::Texture* texture = placed.getTexture();
    const sf::View& view = target.getView();
    Setting now;
    now.texture = texture;
    now.name = texture ? texture->getNativeHandle() : 0;
    now.smooth = texture && texture->isSmooth();
    now.mipmap = texture && sampledThroughMipmap(*texture);
    now.repeated = texture && texture->isRepeated();
    now.rect = placed.getTextureRect();
    now.scale = placed.getScale();
    now.origin = placed.getOrigin();
    now.y = placed.getPosition().y;
    now.rotation = placed.getRotation();
    now.colour = placed.getColor();
    now.viewCentre = view.getCenter();
    now.viewSize = view.getSize();
    now.viewRotation = view.getRotation();
    now.viewport = target.getViewport(view);
    now.targetSize = target.getSize();
    if (!(now == made)) {
        made = now;
        picture.reset();
        tried = false;
        return false;
    }
    if (!tried) {
        tried = true;
        makePicture(target, placed, firstRow());
    }
    return picture != nullptr;
}

void ScaledStrip::draw(sf::RenderTarget& target, const sf::Sprite& placed) const {
    if (!picture)
        return;
    const sf::View& view = target.getView();
    const Mapping map = mappingOf(target);
    const int left = nearest(map.column(placed.getTransform().transformPoint(0.f, 0.f).x));
    const int width = static_cast<int>(picture->getSize().x);
    const int first = std::max(0, map.left - left);
    const int end = std::min(width, map.right - left);
    if (end <= first)
        return; // nothing of it shows
    const sf::IntRect from(first, 0, end - first, static_cast<int>(picture->getSize().y));
    if (target.setActive(true) &&
        copyPixels(picture->getTexture(), from, {left + first, pictureTop}, target.getSize().y))
        return;
    // Where the renderer cannot copy, the picture drawn at its own size on whole pixels gives the
    // same pixels, at the cost of a draw; turned the right way up again.
    const sf::View before = view;
    const sf::Vector2f size(target.getSize());
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
    sf::Sprite copy(picture->getTexture(), from);
    copy.setScale(1.f, -1.f);
    copy.setPosition(static_cast<float>(left + first),
                     static_cast<float>(pictureTop + from.height));
    target.draw(copy, sf::BlendNone);
    target.setView(before);
}

void ScaledStrip::makePicture(const sf::RenderTarget& target, const sf::Sprite& placed,
                              int firstRow) {
    picture.reset();
    if (!scalable(target, placed))
        return;
    const Mapping map = mappingOf(target);
    const sf::IntRect rect = placed.getTextureRect();
    const sf::Transform& toScene = placed.getTransform();
    const sf::Vector2f at = toScene.transformPoint(0.f, 0.f);
    const sf::Vector2f far =
        toScene.transformPoint(static_cast<float>(rect.width), static_cast<float>(rect.height));
    // A pixel is the strip's where its centre lies inside it. Where an edge falls on a centre,
    // the renderer's rounding decides, and the strip is drawn as it is.
    const double right = map.column(far.x), below = map.row(far.y);
    if (onCentre(right) || onCentre(below))
        return;
    const int left = nearest(map.column(at.x));
    const int width = static_cast<int>(std::ceil(right - 0.5)) - left;
    const int top = std::max(firstTargetRow(target, placed, firstRow), map.top);
    const int bottom = std::min(static_cast<int>(std::ceil(below - 0.5)), map.bottom);
    if (width <= 0 || bottom <= top)
        return;
    const sf::Vector2u size(static_cast<unsigned>(width), static_cast<unsigned>(bottom - top));
    // Larger than a texture can be (a 16,384-pixel strip scaled up): drawn as it is, as SFML
    // would only say it could not make one.
    const unsigned largest = sf::Texture::getMaximumSize();
    if (size.x > largest || size.y > largest)
        return;
    // The target's view, moved so that the picture's first column is the strip's and its first
    // row the first the target shows of it, and turned upside down for GL, which counts rows
    // from the bottom: the first row shown is then the first in memory, as in the window's, and
    // the copy is a copy of memory.
    auto kept = std::make_unique<sf::RenderTexture>();
    if (!kept->create(size.x, size.y) || !kept->setActive(true))
        return;
    layOutAsWindow(kept->getTexture());
    sf::View shown(sf::FloatRect(
        map.corner.x + static_cast<float>((left - map.viewport.left) / map.perX),
        map.corner.y + static_cast<float>((top - map.viewport.top) / map.perY),
        static_cast<float>(width / map.perX), static_cast<float>((bottom - top) / map.perY)));
    shown.setSize(shown.getSize().x, -shown.getSize().y);
    kept->setView(shown);
    kept->clear(sf::Color::Transparent);
    kept->draw(placed, sf::BlendNone);
    kept->display();
    picture = std::move(kept);
    pictureTop = top;
}
