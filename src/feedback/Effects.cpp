#include "Effects.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"

namespace {
sf::Uint8 channel(float value) {
    return static_cast<sf::Uint8>(value + 0.5f);
}

// From white (the picture as it is) to `tint` as `amount` goes from 0 to 1.
sf::Color towards(sf::Color tint, float amount) {
    auto mix = [amount](sf::Uint8 to) { return channel(255.f - (255.f - to) * amount); };
    return sf::Color(mix(tint.r), mix(tint.g), mix(tint.b));
}

// The picture added onto what is there, as bright as `flash` (0 to 1) of it.
void drawGlow(sf::RenderTarget& target, sf::Sprite picture, float flash) {
    if (flash <= 0.f)
        return;
    picture.setColor(sf::Color(255, 255, 255, channel(picture.getColor().a * flash)));
    target.draw(picture, sf::BlendAdd);
}
} // namespace

float effectLeft(std::optional<sf::Time> since, sf::Time now, int milliseconds) {
    if (!since || now < *since)
        return 0.f;
    const float elapsed = (now - *since).asSeconds() * 1000.f;
    return elapsed >= milliseconds ? 0.f : 1.f - elapsed / milliseconds;
}

void Effects::setFont(const sf::Font& font) {
    emptyBag.setFont(font);
    emptyBag.setString("The bag is empty");
}

void Effects::react(const WorldEvents& events, const WorldState& before, const WorldState& after,
                    sf::Time now) {
    if (events.has(WorldEvent::Punch))
        punchedAt = now;
    if (events.has(WorldEvent::Hit))
        hitAt = now;
    if (events.has(WorldEvent::Death)) {
        // The Monster went to scale 0 in this very step; the picture before it is the last.
        diedAt = now;
        lastLiving = before.monster;
        heroXAtDeath = before.heroX;
    }
    monster = after.monster;
    heroX = after.heroX;
    bagEmpty = after.leftSand <= 0;
}

void Effects::drawHero(sf::RenderTarget& target, sf::Sprite hero, sf::Time now) const {
    if (effectLeft(hitAt, now, attackHoldMilliseconds) > 0.f) {
        const auto attacking = AssetManager::textures.find(pictures::heroAttacking);
        if (attacking != AssetManager::textures.end())
            hero.setTexture(attacking->second, false);
    }
    paint(target, hero);
}

void Effects::drawWispThrough(sf::RenderTarget& target, const sf::Sprite& hero,
                              const sf::Sprite& bag) const {
    const sf::FloatRect wisp = monster.getGlobalBounds();
    if (!wisp.intersects(hero.getGlobalBounds()) && !wisp.intersects(bag.getGlobalBounds()))
        return;
    // Where nothing covers it, the picture over itself changes nothing.
    sf::Sprite faint = monster;
    faint.setColor(sf::Color(255, 255, 255, wispThroughAlpha));
    paint(target, faint);
}

void Effects::drawBag(sf::RenderTarget& target, sf::Sprite bag, sf::Time now) const {
    const float flash = effectLeft(punchedAt, now, bagFlashMilliseconds);
    if (flash > 0.f)
        bag.setColor(towards(punchedBagTint, flash));
    paint(target, bag);
}

void Effects::drawHits(sf::RenderTarget& target, sf::Time now) const {
    const float flash = effectLeft(hitAt, now, monsterFlashMilliseconds);
    drawGlow(target, monster, flash);
    if (effectLeft(diedAt, now, fadeMilliseconds) <= 0.f)
        return;
    const sf::Sprite dying = dyingPicture(now);
    paint(target, dying);
    drawGlow(target, dying, flash);
}

// Shrunk about its middle and faded by the time gone, and kept where it died in the world while
// the hero walks on.
sf::Sprite Effects::dyingPicture(sf::Time now) const {
    const float left = effectLeft(diedAt, now, fadeMilliseconds);
    sf::Sprite picture = lastLiving;
    const sf::FloatRect local = picture.getLocalBounds();
    const sf::Vector2f middle(local.left + local.width / 2.f, local.top + local.height / 2.f);
    const sf::Vector2f at = picture.getTransform().transformPoint(middle);
    picture.setOrigin(middle);
    picture.setPosition(at.x + static_cast<float>(heroXAtDeath - heroX), at.y);
    picture.scale(left, left);
    picture.setColor(sf::Color(255, 255, 255, channel(255.f * left)));
    return picture;
}

void Effects::drawBanners(sf::RenderTarget& target, sf::Vector2f topCentre) const {
    drawBanners(target, BannerPlace{topCentre});
}

void Effects::drawBanners(sf::RenderTarget& target, const BannerPlace& place) const {
    if (bagEmpty)
        emptyBag.draw(target, place);
}
