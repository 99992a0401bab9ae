#pragma once

#include "Banner.hpp"
#include "DrawPolicy.hpp"
#include "PictureFiltering.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <functional>
#include <vector>

// The layers of a frame, back to front: the scene, the texts over it, then what is over all.
enum class Layer {
    backdrop,
    wisp,
    finish,
    hero,
    bag,
    wispThrough, // the wisp's faint picture over the hero and the bag while behind them
    hits,        // the wisp lit by a hit, and its dying picture
    ground,
    status,
    finishBanner,
    emptyBagBanner,
    hint,
    soundNote,
    pause,
};

// One thing a frame draws, in its layer.
struct DrawRequest {
    // strip: a repeated picture scrolled across (the backdrop, the ground); picture: one of the
    // world's; text: drawn as it is; painted: what draws itself through the canvas's pictures.
    enum class Kind { strip, picture, text, painted };
    using Paint = std::function<void(sf::RenderTarget&)>;
    // What a request shows for reading: its words, and a banner's place.
    struct Shows {
        const sf::Text* words = nullptr;
        const Banner* banner = nullptr;
        BannerPlace place;
    };

    Layer layer;
    Kind kind;
    sf::Sprite sprite; // a strip's or a picture's
    Paint paint;
    Shows shows;

    // What it covers: a banner's panel at its place, a text's letters, a picture's rectangle.
    sf::FloatRect bounds() const;
};

// One list of what a frame draws: the shell hands it the frame's requests, each in its layer,
// and the canvas decides how they are drawn. Over its backend: the pictures' filtering
// (PictureFiltering) and the cheaper ways of drawing them (DrawPolicy: culling, unblended
// opaque pictures, the strips' copies), the letterbox, and black until the scene is shown.
class Canvas {
  public:
    // Once the catalogue is loaded, before the window opens: the pictures the first frame shows
    // filtered, the others left for the frames after it (PictureFiltering::filterFirstShown).
    void filterFirstShown() { filtering.filterFirstShown(); }

    // A new frame's list; `sceneShown`: false until the world has been placed, and only the pause
    // shows, over black.
    void begin(bool sceneShown);
    void strip(Layer layer, const sf::Sprite& strip);
    void picture(Layer layer, const sf::Sprite& sprite);
    void text(Layer layer, const sf::Text& text);
    void painted(Layer layer, DrawRequest::Paint paint, DrawRequest::Shows shows = {});

    // The frame's request in `layer`, or null; the first where a layer holds several.
    const DrawRequest* find(Layer layer) const;
    // The words of the request in `layer`; an empty text where it shows none.
    const sf::Text& words(Layer layer) const;

    // The window has `size` pixels: the scene is letterboxed into it, its pictures filtered for
    // the scale.
    void fit(sf::RenderWindow& window, sf::Vector2u size);
    // The frame on the window, and displayed.
    void show(sf::RenderWindow& window);
    // The frame on `target`, as the window shows it: black, then the requests by layer.
    void draw(sf::RenderTarget& target) const;
    // The scene and its texts over what `target` shows, whether the scene is shown yet or not.
    void drawScene(sf::RenderTarget& target) const;
    // A picture drawn as the canvas draws the world's, filtered first if it is still waiting to
    // be: for what draws itself (the effects).
    void drawPicture(sf::RenderTarget& target, const sf::Sprite& sprite) const;

    // How many frames show has displayed.
    long framesShown() const { return shown; }

    // The backend's shortcuts: off draws every picture as target.draw does, to compare.
    DrawPolicy& policy() { return drawPolicy; }

  private:
    void drawLayers(sf::RenderTarget& target, Layer first, Layer last) const;
    void add(DrawRequest request);

    std::vector<DrawRequest> requests;
    bool sceneShown = false;
    long shown = 0; // frames on the window
    PictureFiltering filtering;
    DrawPolicy drawPolicy;
};
