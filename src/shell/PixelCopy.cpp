#include "PixelCopy.hpp"

#include "Framebuffers.hpp"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {
// `image`'s pixels blue, green, red, alpha: the order an X window keeps its pixels in. The rows
// stay top first, as the window's own: GL counts rows from the bottom, so the copy is asked for
// upside down and the renderer, counting both from the top, copies the rows as they lie.
std::vector<sf::Uint8> windowLayout(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    const sf::Uint8* from = image.getPixelsPtr();
    std::vector<sf::Uint8> pixels(from, from + static_cast<std::size_t>(size.x) * size.y * 4);
    for (std::size_t at = 0; at < pixels.size(); at += 4)
        std::swap(pixels[at], pixels[at + 2]);
    return pixels;
}

int wrapped(int column, int width) {
    const int rest = column % width;
    return rest < 0 ? rest + width : rest;
}
} // namespace

void PixelCopy::learn(const sf::Texture& texture, const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0)
        return;
    sources[&texture] = Source{windowLayout(image), size, nullptr};
}

const sf::Texture* PixelCopy::uploaded(Source& source) const {
    if (source.pixels || source.laidOut.empty())
        return source.pixels.get();
    auto pixels = std::make_unique<sf::Texture>();
    std::vector<sf::Uint8> laidOut;
    laidOut.swap(source.laidOut); // tried once, whatever comes of it
    if (!makeInWindowOrder(*pixels, source.size, laidOut.data()))
        return nullptr;
    glFlush(); // for the other contexts, as SFML does after an update
    source.pixels = std::move(pixels);
    return source.pixels.get();
}

unsigned PixelCopy::readerFor(const sf::Texture& texture, const sf::Texture& pixels) const {
    const auto key = std::make_pair(sf::Context::getActiveContextId(), &texture);
    const auto found = readers.find(key);
    if (found != readers.end())
        return found->second;
    const unsigned reader = framebufferFor(pixels.getNativeHandle());
    readers[key] = reader;
    return reader;
}

bool PixelCopy::copy(sf::RenderTarget& target, const sf::Sprite& sprite,
                     const sf::IntRect& box) const {
    const sf::Texture* texture = sprite.getTexture();
    const auto found = texture ? sources.find(texture) : sources.end();
    if (found == sources.end() || texture->isSmooth() || sprite.getColor() != sf::Color::White ||
        sprite.getRotation() != 0.f || sprite.getScale() != sf::Vector2f(1.f, 1.f))
        return false;
    Source& source = found->second;
    const int width = static_cast<int>(source.size.x);
    const int height = static_cast<int>(source.size.y);
    const sf::IntRect rect = sprite.getTextureRect();
    const bool columnsWithin = rect.left >= 0 && rect.left + rect.width <= width;
    if (rect.width <= 0 || rect.height <= 0 || rect.top < 0 || rect.top + rect.height > height ||
        (!columnsWithin && !texture->isRepeated()))
        return false;

    // One view unit a target pixel, the sprite's corner on a pixel's corner: then each target
    // pixel shows exactly one picture pixel.
    const sf::View& view = target.getView();
    const sf::IntRect viewport = target.getViewport(view);
    if (view.getRotation() != 0.f || static_cast<float>(viewport.width) != view.getSize().x ||
        static_cast<float>(viewport.height) != view.getSize().y)
        return false;
    const sf::Vector2f corner =
        sprite.getTransform().transformPoint(0.f, 0.f) - view.getCenter() + view.getSize() / 2.f +
        sf::Vector2f(static_cast<float>(viewport.left), static_cast<float>(viewport.top));
    const int x0 = static_cast<int>(corner.x);
    const int y0 = static_cast<int>(corner.y);
    if (static_cast<float>(x0) != corner.x || static_cast<float>(y0) != corner.y ||
        glIsEnabled(GL_SCISSOR_TEST))
        return false;
    const FramebufferCalls& gl = framebufferCalls();
    if (!gl.present())
        return false;

    const sf::IntRect part = drawablePart(target, box);
    const int left = std::max(part.left, x0);
    const int top = std::max(part.top, y0);
    const int right = std::min(part.left + part.width, x0 + rect.width);
    const int bottom = std::min(part.top + part.height, y0 + rect.height);
    if (part.width <= 0 || right <= left || bottom <= top)
        return true; // the sprite draws nothing there either
    const sf::Texture* pixels = uploaded(source);
    const GLuint reader = pixels ? readerFor(*texture, *pixels) : 0;
    if (reader == 0)
        return false;

    GLint before = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &before);
    gl.bind(GL_READ_FRAMEBUFFER, reader);
    // The picture's rows from `firstRow` on, top first, onto the target's rows from `top` on,
    // which GL counts from the bottom: the target's rectangle is given upside down.
    const int firstRow = rect.top + (top - y0);
    const int rows = bottom - top;
    const int targetHeight = static_cast<int>(target.getSize().y);
    // A repeated picture in runs that each lie within one repeat of it.
    for (int x = left; x < right;) {
        const int column = wrapped(rect.left + (x - x0), width);
        const int run = std::min(right - x, width - column);
        gl.blit(column, firstRow, column + run, firstRow + rows, x, targetHeight - top, x + run,
                targetHeight - bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        x += run;
    }
    gl.bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(before));
    return true;
}
