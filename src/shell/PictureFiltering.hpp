#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <string>
#include <vector>

// Which pictures are drawn smooth, at which scale of the scene. The hero, the bag and the
// monster are drawn scaled down and would shimmer unfiltered, so they are always smooth with
// mipmaps. The backdrop, the ground strip and the finish are drawn at scale 1 at whole-pixel
// places, where filtering changes no pixel but costs the renderer most (the backdrop's fill):
// they are filtered only while the scene is scaled, and with mipmaps only while it is scaled
// down. Drawn larger than they are, they are sampled by the magnifying filter alone, which the
// mipmap does not change, but with a mipmap the software renderer takes its slow path.
class PictureFiltering {
  public:
    // Before the window opens, on SFML's shared context, where Mesa's mipmaps cost least: the
    // pictures drawn scaled down that the first frame shows (the hero standing, the full bag).
    // The others wait, so that the first frame does not: each is filtered by filterNext, one a
    // frame, or by prepare, before it is first drawn.
    void filterFirstShown();
    // Once a frame has been shown, before the next is drawn on `target`: one more of the
    // pictures waiting.
    void filterNext(sf::RenderTarget& target);
    // Before `texture` is drawn on `target`: filtered now, if it is still waiting.
    void prepare(sf::RenderTarget& target, const sf::Texture& texture) const;

    // The window now has `size` pixels.
    void sceneResized(sf::Vector2u size);
    // Before a frame is drawn: the pictures at scale 1 filtered as the scene now needs.
    void followScale(sf::RenderWindow& window);
    // Whether followScale would make mipmaps now (the scene newly reduced): about 40 ms for the
    // backdrop's alone.
    bool mipmapsDue() const { return sceneIs != atScaleOneFilteredFor && sceneIs == Scale::down; }

    // How a scene pixel maps to the window's: one to one, onto more, onto less.
    enum class Scale { one, up, down };

  private:
    mutable std::vector<sf::Texture*> waiting;
    Scale sceneIs = Scale::one;
    Scale atScaleOneFilteredFor = Scale::one; // plain, as the catalogue loads them
};

// How the scene is scaled in a window of `window` pixels.
PictureFiltering::Scale sceneScale(sf::Vector2u window);

// The catalogue's keys of the pictures drawn at scale 1.
bool drawnAtScaleOne(const std::string& key);

// Whether a scene pixel is not one window pixel in a window of `window` pixels.
bool sceneScaled(sf::Vector2u window);

// Smooth with mipmaps, or plain: nearest texel and no mipmaps. A picture drawn at scale 1 at a
// whole-pixel place looks the same either way, and plain costs the renderer least. A repeated
// picture, smooth, repeats across only: its top and bottom rows are sampled as its edges.
void setFiltered(sf::Texture& texture, bool filtered);
// Smooth without a mipmap: for a picture only ever drawn larger than it is.
void setSmoothWithoutMipmap(sf::Texture& texture);
