#include "PictureFiltering.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"
#include "Resources.hpp"
#include "SceneScale.hpp"
#include "StripPixels.hpp"

#include <algorithm>
#include <iterator>

namespace {
const char* const picturesAtScaleOne[] = {pictures::background, pictures::groundTile,
                                          pictures::finish};
} // namespace

bool drawnAtScaleOne(const std::string& key) {
    return std::find(std::begin(picturesAtScaleOne), std::end(picturesAtScaleOne), key) !=
           std::end(picturesAtScaleOne);
}

void PictureFiltering::filterFirstShown() {
    const std::string firstShown[] = {pictures::hero, pictures::bag(0)};
    for (const std::string& key : neededPictureKeys()) {
        if (drawnAtScaleOne(key))
            continue;
        sf::Texture& texture = AssetManager::getTexture(key);
        if (std::find(std::begin(firstShown), std::end(firstShown), key) != std::end(firstShown))
            setFiltered(texture, true);
        else
            waiting.push_back(&texture);
    }
}

void PictureFiltering::filterNext(sf::RenderTarget& target) {
    if (waiting.empty())
        return;
    // On SFML's shared context, as at start: the next draw takes the target's back.
    target.setActive(false);
    setFiltered(*waiting.front(), true);
    waiting.erase(waiting.begin());
}

void PictureFiltering::prepare(sf::RenderTarget& target, const sf::Texture& texture) const {
    const auto found = std::find(waiting.begin(), waiting.end(), &texture);
    if (found == waiting.end())
        return;
    target.setActive(false);
    setFiltered(**found, true);
    waiting.erase(found);
}

void PictureFiltering::sceneResized(sf::Vector2u size) {
    sceneIs = sceneScale(size);
}

void PictureFiltering::followScale(sf::RenderWindow& window) {
    if (atScaleOneFilteredFor == sceneIs)
        return;
    // Off the window's own context SFML works on its shared one, where Mesa has made mipmaps
    // already at start (filterFirstShown): the first mipmap made on the window's costs 170 ms.
    // The next clear takes the window's context back.
    window.setActive(false);
    // Only a mipmap must be dropped by a copy; without one, the smoothing is switched alone.
    const bool mipmapped = atScaleOneFilteredFor == Scale::down;
    for (const char* key : picturesAtScaleOne) {
        sf::Texture& texture = AssetManager::getTexture(key);
        if (sceneIs == Scale::down) {
            setFiltered(texture, true);
        } else if (mipmapped && sceneIs == Scale::up) {
            setSmoothWithoutMipmap(texture);
        } else if (mipmapped) {
            setFiltered(texture, false);
        } else {
            texture.setSmooth(sceneIs == Scale::up);
            repeatAcrossOnly(texture);
        }
    }
    atScaleOneFilteredFor = sceneIs;
}

PictureFiltering::Scale sceneScale(sf::Vector2u window) {
    const unsigned side = std::min(window.x, window.y);
    if (side == sceneSize)
        return PictureFiltering::Scale::one;
    return side > sceneSize ? PictureFiltering::Scale::up : PictureFiltering::Scale::down;
}

bool sceneScaled(sf::Vector2u window) {
    return sceneScale(window) != PictureFiltering::Scale::one;
}

void setFiltered(sf::Texture& texture, bool filtered) {
    if (filtered) {
        texture.setSmooth(true);
        texture.generateMipmap();
        repeatAcrossOnly(texture);
        return;
    }
    // SFML cannot drop a mipmap it has made, and with one the texture is still sampled through
    // it; a copy has the same pixels and settings but no mipmap.
    sf::Texture plain(texture);
    texture.swap(plain);
    texture.setSmooth(false);
}

void setSmoothWithoutMipmap(sf::Texture& texture) {
    setFiltered(texture, false);
    texture.setSmooth(true);
    repeatAcrossOnly(texture);
}
