#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// Opaque pixels of a picture shown at its own size, on whole pixels, copied into the target
// instead of drawn. Drawn unscaled, each window pixel takes one picture pixel as it is; a copy
// gives the same pixel without the renderer working out a colour for each: on Mesa's software
// renderer a copy between pictures of the window's own layout is a plain copy of memory, where
// the backdrop drawn costs about half the frame at 800 x 800.
class PixelCopy {
  public:
    // Keeps a copy of `image`, the pixels of `texture`, laid out to be copied from. It goes to
    // the renderer at the first copy, on the target's context: made now, before any window, it
    // would need a context of its own, about 9 ms of the start-up each.
    void learn(const sf::Texture& texture, const sf::Image& image);

    // Copies the pixels `sprite` would draw on `target` inside `box` (target pixels from the
    // top left, ends excluded), which the caller knows to be opaque in the picture. False, and
    // nothing copied, where a copy could differ from the sprite drawn: a picture not learnt, a
    // scaled, turned, tinted or smooth sprite, a view that is scaled or off whole pixels, a
    // renderer without framebuffer copies. The target's context is active.
    bool copy(sf::RenderTarget& target, const sf::Sprite& sprite, const sf::IntRect& box) const;

  private:
    struct Source {
        std::vector<sf::Uint8> laidOut; // blue first, as the window keeps them; until uploaded
        sf::Vector2u size;
        std::unique_ptr<sf::Texture> pixels; // laidOut, in the renderer
    };
    mutable std::map<const sf::Texture*, Source> sources;
    // A framebuffer to read each source through, in each context: GL does not share them. A
    // context's framebuffers go with it; its number is never given to another.
    mutable std::map<std::pair<sf::Uint64, const sf::Texture*>, unsigned> readers;

    // The copy in the renderer, uploaded if not yet; null if it cannot be made.
    const sf::Texture* uploaded(Source& source) const;
    unsigned readerFor(const sf::Texture& texture, const sf::Texture& pixels) const;
};
