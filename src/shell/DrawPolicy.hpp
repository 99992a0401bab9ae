#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

#include <set>

// How the shell draws the world's pictures for the least work that still gives every pixel
// target.draw(sprite) would give. On a software renderer each pixel drawn costs the frame, and
// the backdrop is most of them:
// - a sprite wholly outside the view is not drawn: nothing of it would show;
// - a picture opaque in every pixel is drawn without blending: blended at full alpha it gives
//   its own colour anyway, and unblended the renderer need not read what lies under it;
// - a sprite in its plain white colour takes the picture's colour as it is, instead of
//   multiplying it by white: the same colour, by the renderer's cheaper path.
// Cutting the strips to the window or drawing the ground's opaque rows apart was measured too:
// the renderer already skips what lies outside the window, and a smaller rectangle samples a
// filtered picture at slightly other places (a few pixels change by one step in a scaled scene).
class DrawPolicy {
  public:
    // Reads the pixels of every picture the world draws once, after the catalogue is filled,
    // and notes which are opaque throughout.
    void learnPictures();
    // The same for one picture.
    void learn(const sf::Texture& texture);
    bool opaque(const sf::Texture& texture) const;

    // Draws `sprite` on `target`, each pixel as target.draw(sprite) would.
    void draw(sf::RenderTarget& target, const sf::Sprite& sprite) const;

    // Off: every sprite drawn as target.draw(sprite) draws it, to compare the two.
    void setShortcuts(bool on) { shortcuts = on; }

  private:
    std::set<const sf::Texture*> opaquePictures;
    bool shortcuts = true;
};

// Whether any part of `bounds` (in the view's coordinates) lies inside what `view` shows. A
// rotated view is taken to show everything.
bool inView(const sf::FloatRect& bounds, const sf::View& view);

// Whether every pixel of `image` is opaque; an empty image is not.
bool opaqueThroughout(const sf::Image& image);
