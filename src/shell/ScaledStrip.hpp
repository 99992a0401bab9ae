#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include <memory>

// An opaque strip (the backdrop: a repeated picture scrolled across) drawn once per window size
// into a picture at the window's own scale, and copied onto the window at a whole window pixel
// every frame. On a software renderer a filtered draw of the backdrop is most of a large
// window's frame, and a copy of memory is a small part of it. Each frame is what the strip
// drawn plainly gives with its corner moved to the nearest whole window pixel.
class ScaledStrip {
  public:
    // Puts `strip` on `target` as target.draw(onWholePixel(target, strip), BlendNone) would.
    // The picture is made anew whenever anything but the strip's place across has changed: the
    // window's size, the view, the picture's filtering, the strip's rows.
    void draw(sf::RenderTarget& target, const sf::Sprite& strip);

  private:
    // Everything but the place across that decides the strip's pixels.
    struct Setting {
        const sf::Texture* texture = nullptr;
        unsigned name = 0; // the texture's, which a new filtering gives anew
        bool smooth = false, repeated = false;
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
    std::unique_ptr<sf::RenderTexture> picture; // null where there was nothing to show
    int pictureTop = 0;                         // the target row its first row goes to

    void makePicture(const sf::RenderTarget& target, const sf::Sprite& strip);
};

// `strip` moved so that its corner falls on the nearest whole pixel of `target`, by the target's
// view. Where the view is turned, the strip as it is.
sf::Sprite onWholePixel(const sf::RenderTarget& target, const sf::Sprite& strip);

// Whether ScaledStrip can put `strip` on `target`: unturned, untinted, neither flipped nor
// mirrored, in an unturned view.
bool scalable(const sf::RenderTarget& target, const sf::Sprite& strip);
