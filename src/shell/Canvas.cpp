#include "Canvas.hpp"

#include "SceneScale.hpp"

#include <algorithm>

sf::FloatRect DrawRequest::bounds() const {
    if (shows.banner)
        return shows.banner->boundsAt(shows.place);
    if (shows.words)
        return shows.words->getGlobalBounds();
    return sprite.getGlobalBounds();
}

void Canvas::begin(bool shown) {
    requests.clear(); // keeps its room: no allocation a frame
    sceneShown = shown;
}

// In layer order, a layer's requests in the order given.
void Canvas::add(DrawRequest request) {
    const auto after =
        std::upper_bound(requests.begin(), requests.end(), request.layer,
                         [](Layer layer, const DrawRequest& other) { return layer < other.layer; });
    requests.insert(after, std::move(request));
}

void Canvas::strip(Layer layer, const sf::Sprite& strip) {
    add({layer, DrawRequest::Kind::strip, strip, {}, {}});
}

void Canvas::picture(Layer layer, const sf::Sprite& sprite) {
    add({layer, DrawRequest::Kind::picture, sprite, {}, {}});
}

void Canvas::text(Layer layer, const sf::Text& text) {
    add({layer, DrawRequest::Kind::text, {}, {}, {&text, nullptr, {}}});
}

void Canvas::painted(Layer layer, DrawRequest::Paint paint, DrawRequest::Shows shows) {
    add({layer, DrawRequest::Kind::painted, {}, std::move(paint), shows});
}

const DrawRequest* Canvas::find(Layer layer) const {
    for (const DrawRequest& request : requests)
        if (request.layer == layer)
            return &request;
    return nullptr;
}

const sf::Text& Canvas::words(Layer layer) const {
    static const sf::Text none;
    const DrawRequest* request = find(layer);
    if (request && request->shows.words)
        return *request->shows.words;
    if (request && request->shows.banner)
        return request->shows.banner->getText();
    return none;
}

void Canvas::fit(sf::RenderWindow& window, sf::Vector2u size) {
    window.setView(sceneView(size));
    filtering.sceneResized(size);
}

void Canvas::show(sf::RenderWindow& window) {
    // Before the drawing, which takes the window's context back: from the second frame on, one
    // more of the pictures the first frame did not show; and the pictures at scale 1 filtered as
    // the scene now needs, but for their mipmaps in the first frame, which would hold it back.
    // A reduced first frame shows them plain, as loaded.
    if (shown > 0)
        filtering.filterNext(window);
    if (shown > 0 || !filtering.mipmapsDue())
        filtering.followScale(window);
    draw(window);
    window.display();
    ++shown;
}

void Canvas::draw(sf::RenderTarget& target) const {
    target.clear(sf::Color::Black);
    // Until the first step the world stands as constructed: the ground strip at the top, the
    // hero under it, the monster on him. The pause shows even then.
    drawLayers(target, sceneShown ? Layer::backdrop : Layer::pause, Layer::pause);
}

void Canvas::drawScene(sf::RenderTarget& target) const {
    drawLayers(target, Layer::backdrop, Layer::emptyBagBanner);
}

void Canvas::drawLayers(sf::RenderTarget& target, Layer first, Layer last) const {
    for (const DrawRequest& request : requests) {
        if (request.layer < first || request.layer > last)
            continue;
        switch (request.kind) {
        case DrawRequest::Kind::strip:
            drawPolicy.drawStrip(target, request.sprite);
            break;
        case DrawRequest::Kind::picture:
            drawPicture(target, request.sprite);
            break;
        case DrawRequest::Kind::text:
            target.draw(*request.shows.words);
            break;
        case DrawRequest::Kind::painted:
            request.paint(target);
            break;
        }
    }
}

void Canvas::drawPicture(sf::RenderTarget& target, const sf::Sprite& sprite) const {
    if (const sf::Texture* texture = sprite.getTexture())
        filtering.prepare(target, *texture);
    drawPolicy.draw(target, sprite);
}
