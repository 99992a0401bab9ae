#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include <functional>
#include <memory>

// The opaque rows of a strip (a repeated picture scrolled across: the backdrop, the ground
// below its grass) drawn once per window size into a picture at the window's own scale, and
// copied onto the window at a whole window pixel every frame. On a software renderer a filtered
// draw of the backdrop is most of a large window's frame, and a copy of memory a small part of it.
class ScaledStrip {
  public:
    // Whether the picture is there to copy: the rows that target.draw(strip, BlendNone) gives
    // from the strip's row `firstRow()` down (rows of its texture rectangle), the target rows
    // whose centres lie there. `strip` is on whole target pixels (onWholePixel) and scalable,
    // and its rows from `firstRow()` on, with the filter's reach above them, are opaque
    // throughout. Made anew whenever anything but the strip's place across has changed (the
    // window's size, the view, the picture's filtering, the strip's rows), but not in the first
    // frame after: that one, the first of the game and the first after a resize, is drawn
    // plainly, as soon as it can be. False where there is none: in that first frame, where
    // nothing of the strip shows, or where an edge falls on a pixel's centre.
    bool ready(const sf::RenderTarget& target, const sf::Sprite& strip,
               const std::function<int()>& firstRow);
    bool holdsPicture() const { return picture != nullptr; }
    // Puts the picture on `target` where the strip, moved across since, shows it.
    void draw(sf::RenderTarget& target, const sf::Sprite& strip) const;

  private:
    // Everything but the place across that decides the strip's pixels.
    struct Setting {
        const sf::Texture* texture = nullptr;
        unsigned name = 0; // the texture's, which a new filtering gives anew
        bool smooth = false, mipmap = false, repeated = false;
        sf::IntRect rect;
        sf::Vector2f scale, origin;
        float y = 0.f;
        float rotation = 0.f;
        sf::Color colour;
        sf::Vector2f viewCentre, viewSize;
        float viewRotation = 0.f;
        sf::IntRect viewport;
        sf::Vector2u targetSize;
        bool operator==(const Setting& other) const;
    };
    Setting made;
    bool tried = false;                         // to make the picture for this setting
    std::unique_ptr<sf::RenderTexture> picture; // null where none could be made
    int pictureTop = 0;                         // the target row its first row goes to

    void makePicture(const sf::RenderTarget& target, const sf::Sprite& strip, int firstRow);
};

// The first target row whose centre lies on or below the strip's row `row` (of its texture
// rectangle), by the target's view.
int firstTargetRow(const sf::RenderTarget& target, const sf::Sprite& strip, int row);

// `strip` moved so that its corner falls on the nearest whole pixel of `target`, by the target's
// view. Where the view is turned, the strip as it is.
sf::Sprite onWholePixel(const sf::RenderTarget& target, const sf::Sprite& strip);

// Whether ScaledStrip can put `strip` on `target`: unturned, untinted, neither flipped nor
// mirrored, in an unturned view.
bool scalable(const sf::RenderTarget& target, const sf::Sprite& strip);
