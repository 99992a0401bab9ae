#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The rows of an enlarged, opaque strip that come out the same wherever it stands across,
// drawn once and copied after. A window row filtered only from picture rows that are one colour
// each (the sky, bands of mist) takes the same colour in every pixel, however far the strip has
// scrolled; while nothing but the strip's place across changes, the copy is the pixels the draw
// would give, at the cost of copying memory. Filtering the enlarged backdrop is most of the frame
// in a large window.
class SteadyRows {
  public:
    // Learns which of `image`'s rows, the pixels of `texture`, are one colour across.
    void learn(const sf::Texture& texture, const sf::Image& image);

    // Puts on `target` inside `box` (target pixels from the top left, ends excluded) what
    // `drawRows(rows)` draws of `sprite` in each part of it: the steady rows copied from the
    // last time they were drawn where they still hold, the rest drawn by `drawRows`, which must
    // draw the sprite opaque, untinted and exactly as it would draw it whole. False, with
    // nothing drawn, where the copy could differ: a picture not learnt, a sprite not enlarged,
    // turned or tinted, a view turned, a renderer without framebuffer copies, or too few
    // steady rows to be worth it. The target's context is active.
    bool draw(sf::RenderTarget& target, const sf::Sprite& sprite, const sf::IntRect& box,
              const std::function<void(const sf::IntRect&)>& drawRows) const;

    // The target rows, from the top, that `sprite` would give the same wherever it stands
    // across, in runs [first, end); none where draw() would not copy.
    std::vector<std::pair<int, int>> steadyRuns(const sf::RenderTarget& target,
                                                const sf::Sprite& sprite,
                                                const sf::IntRect& box) const;

  private:
    // Everything but the sprite's place across that decides the pixels of its rows.
    struct Setting {
        unsigned texture = 0;
        bool smooth = false, repeated = false;
        int rectTop = 0, rectWidth = 0, rectHeight = 0;
        sf::Vector2f scale, origin;
        float y = 0.f;
        sf::Vector2f viewCentre, viewSize;
        sf::IntRect viewport, box;
        sf::Vector2u targetSize;
        bool operator==(const Setting& other) const;
    };
    struct Kept {
        Setting setting;
        std::vector<std::pair<int, int>> runs;
        std::unique_ptr<sf::Texture> rows; // the runs one under the other, the box wide
        sf::Uint64 number = 0;             // never the same for two copies
        bool filled = false;
        int failedChecks = 0; // in this setting
    };
    std::map<const sf::Texture*, std::vector<bool>> oneColour;
    mutable std::map<const sf::Texture*, Kept> kept;
    // A framebuffer on each kept copy (by its number), in each context: GL does not share them.
    mutable std::map<std::pair<sf::Uint64, sf::Uint64>, unsigned> framebuffers;

    Setting settingOf(const sf::RenderTarget& target, const sf::Sprite& sprite,
                      const sf::IntRect& box) const;
    unsigned framebufferOf(const Kept& keep) const;
    // `keep.rows` made `size`, if it is not; false if it cannot be made.
    bool makeRoom(Kept& keep, sf::Vector2u size) const;
    // Whether `keep.rows`, read through `framebuffer`, holds what steady rows must be.
    bool keptAsShown(const Kept& keep, unsigned framebuffer) const;
};

// Whether every pixel of each of `image`'s rows has the same colour as the row's first.
std::vector<bool> rowsOfOneColour(const sf::Image& image);
