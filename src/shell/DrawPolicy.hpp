#pragma once

#include "PixelCopy.hpp"
#include "SteadyRows.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <map>

// How the shell draws the world's pictures for the least work that still gives every pixel
// target.draw(sprite) would give. On a software renderer each pixel drawn costs the frame, and
// the backdrop is most of them:
// - a sprite wholly outside the view is not drawn: nothing of it would show;
// - a picture opaque in every pixel is drawn without blending: blended at full alpha it gives
//   its own colour anyway, and unblended the renderer need not read what lies under it;
// - a sprite in its plain white colour takes the picture's colour as it is, instead of
//   multiplying it by white: the same colour, by the renderer's cheaper path;
// - the window pixels a picture's transparent border would cover are left out (a scissor
//   box): blended at alpha 0 they would keep their colour anyway;
// - the band of a picture whose rows are opaque throughout (the ground strip below its
//   grass) is drawn without blending, the rest blended;
// - opaque pixels shown at their own size on whole pixels are copied, not drawn (PixelCopy);
// - enlarged, the opaque rows that come out the same wherever the strip stands across are
//   copied from the last frame that drew them (SteadyRows).
// The last two keep each sprite's own rectangle and cut by the scissor alone: a smaller
// rectangle would sample a filtered picture at slightly other places (in a scaled scene a few
// pixels change by one step), while the scissor only chooses which pixels are written. Each
// margin is wide enough for the filter's reach at the sprite's scale, mipmaps included.
class DrawPolicy {
  public:
    // Reads the pixels of every picture the world draws once, after the catalogue is filled:
    // which are opaque throughout, where their transparent border lies, which rows are opaque.
    void learnPictures();
    // The same for one picture.
    void learn(const sf::Texture& texture);
    bool opaque(const sf::Texture& texture) const;

    // Draws `sprite` on `target`, each pixel as target.draw(sprite) would.
    void draw(sf::RenderTarget& target, const sf::Sprite& sprite) const;

    // Off: every sprite drawn as target.draw(sprite) draws it, to compare the two.
    void setShortcuts(bool on) { shortcuts = on; }

    // What the policy knows of a picture, in its pixels.
    struct Picture {
        bool opaque = false;
        sf::IntRect shown; // the smallest rectangle holding every pixel not transparent
        int opaqueTop = 0; // the longest run of rows opaque throughout: [top, bottom)
        int opaqueBottom = 0;
    };

  private:
    std::map<const sf::Texture*, Picture> pictures;
    PixelCopy copies;
    SteadyRows steadyRows;
    bool shortcuts = true;
};

// What `image` is made of, as the policy needs it.
DrawPolicy::Picture pictureOf(const sf::Image& image);

// Whether any part of `bounds` (in the view's coordinates) lies inside what `view` shows. A
// rotated view is taken to show everything.
bool inView(const sf::FloatRect& bounds, const sf::View& view);

// Whether every pixel of `image` is opaque; an empty image is not.
bool opaqueThroughout(const sf::Image& image);
