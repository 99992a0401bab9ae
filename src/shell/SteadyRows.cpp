#include "SteadyRows.hpp"

#include "Framebuffers.hpp"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {
// Fewer rows in a run are left to the draw: each run copied splits the draw round it.
constexpr int shortestRun = 8;
// How many picture rows on each side of a window row's own must be steady: the filter reads the
// row and the next, and the renderer works out where in floating point.
constexpr int rowsAround = 2;
// Kept rows that differ from the frame this often in the same setting are not tried again.
constexpr int checksBeforeGivingUp = 3;

// A new name for each kept copy made, so that a framebuffer made for one is never taken for
// another's.
sf::Uint64 nextCopyNumber() {
    static sf::Uint64 number = 0;
    return ++number;
}
} // namespace

bool SteadyRows::Setting::operator==(const Setting& other) const {
    return texture == other.texture && smooth == other.smooth && repeated == other.repeated &&
           rectTop == other.rectTop && rectWidth == other.rectWidth &&
           rectHeight == other.rectHeight && scale == other.scale && origin == other.origin &&
           y == other.y && viewCentre == other.viewCentre && viewSize == other.viewSize &&
           viewport == other.viewport && box == other.box && targetSize == other.targetSize;
}

void SteadyRows::learn(const sf::Texture& texture, const sf::Image& image) {
    oneColour[&texture] = rowsOfOneColour(image);
}

SteadyRows::Setting SteadyRows::settingOf(const sf::RenderTarget& target, const sf::Sprite& sprite,
                                          const sf::IntRect& box) const {
    Setting setting;
    const sf::Texture& texture = *sprite.getTexture();
    setting.texture = texture.getNativeHandle();
    setting.smooth = texture.isSmooth();
    setting.repeated = texture.isRepeated();
    const sf::IntRect rect = sprite.getTextureRect();
    setting.rectTop = rect.top;
    setting.rectWidth = rect.width;
    setting.rectHeight = rect.height;
    setting.scale = sprite.getScale();
    setting.origin = sprite.getOrigin();
    setting.y = sprite.getPosition().y;
    const sf::View& view = target.getView();
    setting.viewCentre = view.getCenter();
    setting.viewSize = view.getSize();
    setting.viewport = target.getViewport(view);
    setting.box = box;
    setting.targetSize = target.getSize();
    return setting;
}

std::vector<std::pair<int, int>> SteadyRows::steadyRuns(const sf::RenderTarget& target,
                                                        const sf::Sprite& sprite,
                                                        const sf::IntRect& box) const {
    std::vector<std::pair<int, int>> runs;
    const sf::Texture* texture = sprite.getTexture();
    const auto found = texture ? oneColour.find(texture) : oneColour.end();
    const sf::View& view = target.getView();
    const sf::Vector2f size = view.getSize();
    const sf::Vector2f scale = sprite.getScale();
    const sf::IntRect rect = sprite.getTextureRect();
    if (found == oneColour.end() || sprite.getColor() != sf::Color::White ||
        sprite.getRotation() != 0.f || view.getRotation() != 0.f || size.x <= 0.f ||
        size.y <= 0.f || scale.x <= 0.f || scale.y <= 0.f || rect.width <= 0 || rect.height <= 0)
        return runs;
    const std::vector<bool>& rows = found->second;
    const int height = static_cast<int>(rows.size());
    if (rect.top < 0 || rect.top + rect.height > height)
        return runs;

    // Enlarged both ways, so that the renderer filters from the picture itself, not a mipmap.
    const sf::IntRect viewport = target.getViewport(view);
    const double perX = viewport.width / static_cast<double>(size.x);
    const double perY = viewport.height / static_cast<double>(size.y);
    if (perX * scale.x < 1.01 || perY * scale.y < 1.01)
        return runs;

    const sf::IntRect part = drawablePart(target, box);
    if (part.width <= 0 || part.height <= 0)
        return runs;
    const int left = part.left, right = part.left + part.width;
    const int top = part.top, bottom = part.top + part.height;

    // The sprite must cover every column of the box, with a pixel to spare on each side.
    const sf::Vector2f corner = view.getCenter() - size / 2.f;
    const sf::Transform& toView = sprite.getTransform();
    const sf::Vector2f topLeft = toView.transformPoint(0.f, 0.f);
    const sf::Vector2f bottomRight =
        toView.transformPoint(static_cast<float>(rect.width), static_cast<float>(rect.height));
    const double quadLeft = viewport.left + (topLeft.x - corner.x) * perX;
    const double quadRight = viewport.left + (bottomRight.x - corner.x) * perX;
    if (quadLeft > left - 1.0 || quadRight < right + 1.0)
        return runs;

    auto steadyRow = [&](int row) {
        if (row >= 0 && row < height)
            return static_cast<bool>(rows[static_cast<std::size_t>(row)]);
        const int clamped = std::clamp(row, 0, height - 1);
        if (!rows[static_cast<std::size_t>(clamped)])
            return false;
        if (!texture->isRepeated())
            return true;
        // Repeated, the picture may wrap up and down as well as across.
        const int wrapped = ((row % height) + height) % height;
        return static_cast<bool>(rows[static_cast<std::size_t>(wrapped)]);
    };
    int runStart = -1;
    auto endRun = [&](int end) {
        if (runStart >= 0 && end - runStart >= shortestRun)
            runs.emplace_back(runStart, end);
        runStart = -1;
    };
    for (int y = top; y < bottom; ++y) {
        const double centre = corner.y + (y + 0.5 - viewport.top) / perY;
        const double local = (centre - topLeft.y) / scale.y; // picture rows below its top
        bool steady = local >= rowsAround && local <= rect.height - rowsAround;
        const int row = rect.top + static_cast<int>(std::floor(local));
        for (int around = -rowsAround; steady && around <= rowsAround; ++around)
            steady = steadyRow(row + around);
        if (steady && runStart < 0)
            runStart = y;
        else if (!steady)
            endRun(y);
    }
    endRun(bottom);
    return runs;
}

unsigned SteadyRows::framebufferOf(const Kept& keep) const {
    const auto key = std::make_pair(sf::Context::getActiveContextId(), keep.number);
    const auto found = framebuffers.find(key);
    if (found != framebuffers.end())
        return found->second;
    const unsigned framebuffer = framebufferFor(keep.rows->getNativeHandle());
    framebuffers[key] = framebuffer;
    return framebuffer;
}

bool SteadyRows::makeRoom(Kept& keep, sf::Vector2u size) const {
    if (keep.rows && keep.rows->getSize() == size)
        return true;
    // The framebuffers on the copy before go with it; those of other contexts went with them.
    const sf::Uint64 context = sf::Context::getActiveContextId();
    for (auto at = framebuffers.begin(); at != framebuffers.end();) {
        if (at->first.second != keep.number) {
            ++at;
            continue;
        }
        const GLuint framebuffer = at->second;
        if (at->first.first == context && framebuffer != 0)
            framebufferCalls().remove(1, &framebuffer);
        at = framebuffers.erase(at);
    }
    keep.rows.reset();
    keep.number = nextCopyNumber();
    auto rows = std::make_unique<sf::Texture>();
    // Transparent, so that rows the renderer did not copy into fail the check.
    const std::vector<sf::Uint8> transparent(static_cast<std::size_t>(size.x) * size.y * 4, 0);
    if (!makeInWindowOrder(*rows, size, transparent.data()))
        return false;
    keep.rows = std::move(rows);
    return true;
}

bool SteadyRows::draw(sf::RenderTarget& target, const sf::Sprite& sprite, const sf::IntRect& box,
                      const std::function<void(const sf::IntRect&)>& drawRows) const {
    const FramebufferCalls& gl = framebufferCalls();
    if (!gl.present() || glIsEnabled(GL_SCISSOR_TEST))
        return false;
    const std::vector<std::pair<int, int>> runs = steadyRuns(target, sprite, box);
    if (runs.empty())
        return false;
    const sf::IntRect part = drawablePart(target, box);
    Kept& keep = kept[sprite.getTexture()];
    const Setting setting = settingOf(target, sprite, part);
    const int targetHeight = static_cast<int>(target.getSize().y);
    GLint drawing = 0, reading = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);

    if (keep.filled && keep.setting == setting && keep.runs == runs) {
        const GLuint framebuffer = framebufferOf(keep);
        if (framebuffer != 0) {
            int drawnFrom = part.top;
            for (const auto& [first, end] : runs) {
                if (first > drawnFrom)
                    drawRows(sf::IntRect(part.left, drawnFrom, part.width, first - drawnFrom));
                drawnFrom = end;
            }
            if (part.top + part.height > drawnFrom)
                drawRows(sf::IntRect(part.left, drawnFrom, part.width,
                                     part.top + part.height - drawnFrom));
            // The kept rows top first, onto the target's, which GL counts from the bottom: the
            // target's rectangle is given upside down, as the renderer keeps a window's rows.
            gl.bind(GL_READ_FRAMEBUFFER, framebuffer);
            int keptRow = 0;
            for (const auto& [first, end] : runs) {
                gl.blit(0, keptRow, part.width, keptRow + (end - first), part.left,
                        targetHeight - first, part.left + part.width, targetHeight - end,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
                keptRow += end - first;
            }
            gl.bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
            return true;
        }
    }

    // Drawn whole, then the steady rows kept from what was drawn; but not in the first frame of
    // a setting, which is mostly the first after a resize: there the copy out of the window
    // came out blank (Mesa under Xvfb), and waited for the renderer's work so far, about 100 ms
    // of the first frame at 1920 x 1080.
    drawRows(part);
    keep.filled = false;
    if (!(keep.setting == setting && keep.runs == runs)) {
        keep.setting = setting;
        keep.runs = runs;
        keep.failedChecks = 0;
        return true;
    }
    if (keep.failedChecks >= checksBeforeGivingUp)
        return true; // this renderer does not copy them right here: drawn whole from now on
    int rows = 0;
    for (const auto& run : runs)
        rows += run.second - run.first;
    if (!makeRoom(keep,
                  sf::Vector2u(static_cast<unsigned>(part.width), static_cast<unsigned>(rows))))
        return true;
    const GLuint framebuffer = framebufferOf(keep);
    if (framebuffer == 0)
        return true;
    // The target's rows from `first` on, top first, into the copy's from `keptRow` on: GL
    // counts the target's rows from the bottom, so the copy's side is given upside down.
    gl.bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawing));
    gl.bind(GL_DRAW_FRAMEBUFFER, framebuffer);
    int keptRow = 0;
    for (const auto& [first, end] : runs) {
        gl.blit(part.left, targetHeight - end, part.left + part.width, targetHeight - first, 0,
                keptRow + (end - first), part.width, keptRow, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        keptRow += end - first;
    }
    gl.bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
    // Checked, and tried again the next frame if it is not what steady rows must be.
    keep.filled = keptAsShown(keep, framebuffer);
    if (!keep.filled)
        ++keep.failedChecks;
    gl.bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    return true;
}

bool SteadyRows::keptAsShown(const Kept& keep, unsigned framebuffer) const {
    const sf::Vector2u size = keep.rows->getSize();
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    std::vector<sf::Uint8> kept(rowBytes * size.y);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    framebufferCalls().bind(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_BGRA,
                 GL_UNSIGNED_BYTE, kept.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // Every kept row must be one opaque colour across: the copy was made transparent, so rows
    // the renderer did not copy into show as such.
    for (std::size_t row = 0; row < size.y; ++row) {
        const sf::Uint8* pixels = kept.data() + row * rowBytes;
        if (pixels[3] != 255)
            return false;
        for (std::size_t at = 4; at < rowBytes; at += 4)
            if (std::memcmp(pixels, pixels + at, 4) != 0)
                return false;
    }
    return true;
}

std::vector<bool> rowsOfOneColour(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    std::vector<bool> rows(size.y, false);
    const sf::Uint8* pixels = image.getPixelsPtr();
    const std::size_t rowBytes = static_cast<std::size_t>(size.x) * 4;
    for (unsigned y = 0; y < size.y && size.x > 0; ++y) {
        const sf::Uint8* row = pixels + y * rowBytes;
        bool same = true;
        for (std::size_t at = 4; same && at < rowBytes; at += 4)
            same = std::memcmp(row, row + at, 4) == 0;
        rows[y] = same;
    }
    return rows;
}
