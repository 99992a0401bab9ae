#pragma once

#include "ScaledStrip.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <map>

// How the shell draws the world's pictures for less work. On a software renderer each pixel
// drawn costs the frame, and the backdrop is most of them:
// - a sprite wholly outside the view is not drawn: nothing of it would show;
// - a picture opaque in every pixel is drawn without blending: blended at full alpha it gives
//   its own colour anyway, and unblended the renderer need not read what lies under it;
// - a strip's opaque rows are drawn once per window size at the window's scale and copied onto
//   the window after (ScaledStrip), its corner on the nearest whole window pixel; the rows
//   above them (the ground's grass) are drawn, blended.
// Every pixel is the one target.draw gives, the strips' corners on whole pixels.
class DrawPolicy {
  public:
    // Which of `texture`'s rows are opaque throughout, read from its pixels. The strips'
    // pictures, the only large ones and the only ones opaque throughout or in their lower rows,
    // are read as their copies are first made, not at start.
    void learn(const sf::Texture& texture) const;
    bool opaque(const sf::Texture& texture) const;

    // Draws `sprite` on `target`, each pixel as target.draw(sprite) would.
    void draw(sf::RenderTarget& target, const sf::Sprite& sprite) const;
    // Draws a strip, a repeated picture scrolled across, as target.draw(onWholePixel(target,
    // strip)) would.
    void drawStrip(sf::RenderTarget& target, const sf::Sprite& strip) const;

    // Whether the strip of picture `strip` is copied now, not drawn.
    bool copies(const sf::Texture& strip) const;

    // Off: every sprite drawn as target.draw draws it (the strips on whole pixels), to compare.
    void setShortcuts(bool on) { shortcuts = on; }

  private:
    // The first row of each picture learnt from which every row down is opaque throughout: 0
    // for a picture opaque throughout, its height for one whose last row is not.
    mutable std::map<const sf::Texture*, int> opaqueFrom;
    mutable std::map<const sf::Texture*, ScaledStrip> strips; // made as they are first drawn
    bool shortcuts = true;
};

// Whether any part of `bounds` (in the view's coordinates) lies inside what `view` shows. A
// rotated view is taken to show everything.
bool inView(const sf::FloatRect& bounds, const sf::View& view);

// Whether every pixel of `image` is opaque; an empty image is not.
bool opaqueThroughout(const sf::Image& image);

// The first row of `image` from which every row down is opaque throughout; its height if its
// last row is not.
int opaqueRowsFrom(const sf::Image& image);
