#include "Effects.hpp"
#include "AssetManager.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {
const sf::Color plain(100, 60, 140); // dull enough to be lit up, and to show a tint
const sf::Color black(0, 0, 0);

sf::Time at(float seconds) {
    return sf::seconds(seconds);
}

// A 200 px picture drawn at half size, as the Monster is, covering 100..200 both ways.
class EffectsTest : public ::testing::Test {
  protected:
    EffectsTest() {
        addPicture("plain", 200, 200, plain);
        picture.setTexture(AssetManager::getTexture("plain"), true);
        picture.setScale(0.5f, 0.5f);
        picture.setPosition(100.f, 100.f);
        before.heroX = after.heroX = 300;
        before.leftSand = after.leftSand = 1000;
        before.monsterHealth = after.monsterHealth = 5;
        before.monster = after.monster = picture;
    }

    sf::Image render(const std::function<void(sf::RenderTarget&)>& draw) {
        return rendered(draw, 300, black);
    }
    sf::Color bagAt(sf::Time now, unsigned x = 150, unsigned y = 150) {
        return render([&](sf::RenderTarget& t) { effects.drawBag(t, picture, now); })
            .getPixel(x, y);
    }
    // The Monster's layer as the world draws it, then the hits over it.
    sf::Color monsterAt(const sf::Sprite& monster, sf::Time now, unsigned x = 150,
                        unsigned y = 150) {
        return render([&](sf::RenderTarget& t) {
                   t.draw(monster);
                   effects.drawHits(t, now);
               })
            .getPixel(x, y);
    }

    Effects effects;
    sf::Sprite picture;
    WorldState before, after;
};

void expectNear(sf::Color got, sf::Color want) {
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
}

sf::Color scaled(sf::Color c, float k) {
    return sf::Color(sf::Uint8(c.r * k), sf::Uint8(c.g * k), sf::Uint8(c.b * k));
}
} // namespace

TEST(EffectLeft, FallsFromOneToZeroOverItsTime) {
    const struct {
        float since, now, left;
    } cases[] = {{2.f, 2.f, 1.f},   {2.f, 2.075f, 0.5f}, {2.f, 2.149f, 0.0067f},
                 {2.f, 2.15f, 0.f}, {2.f, 9.f, 0.f},     {2.f, 1.9f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_NEAR(effectLeft(at(c.since), at(c.now), 150), c.left, 0.001);
    }
    EXPECT_EQ(effectLeft(std::nullopt, at(5.f), 150), 0.f);
}

TEST_F(EffectsTest, ThePunchedBagGoesRedForAMomentAndIsItsOwnColourAfter) {
    EXPECT_EQ(bagAt(at(2.f)), plain); // nothing has happened yet
    after.leakage = 0.01;
    effects.react({WorldEvent::Punch}, before, after, at(2.f));
    const sf::Color red(plain.r * punchedBagTint.r / 255, plain.g * punchedBagTint.g / 255,
                        plain.b * punchedBagTint.b / 255);
    expectNear(bagAt(at(2.f)), red);
    const sf::Color halfway = bagAt(at(2.075f));
    EXPECT_LT(halfway.g, plain.g);
    EXPECT_GT(halfway.g, red.g);
    for (float later : {2.15f, 2.5f, 60.f}) {
        SCOPED_TRACE(later);
        EXPECT_EQ(bagAt(at(later)), plain);
    }
    effects.react({}, after, after, at(2.1f)); // a step without a punch leaves the flash be
    EXPECT_NE(bagAt(at(2.12f)), plain);
}

TEST_F(EffectsTest, TheMonsterLightsUpWhenAnAttackHitsAndOnlyThen) {
    effects.react({WorldEvent::Punch}, before, after, at(1.f)); // not a hit
    EXPECT_EQ(monsterAt(picture, at(1.f)), plain);
    effects.react({WorldEvent::Hit}, before, after, at(3.f));
    expectNear(monsterAt(picture, at(3.f)), sf::Color(200, 120, 255)); // twice as bright
    EXPECT_GT(monsterAt(picture, at(3.1f)).r, plain.r);
    EXPECT_EQ(monsterAt(picture, at(3.15f)), plain);
}

TEST_F(EffectsTest, TheDeadMonstersLastPictureShrinksAndFadesWhereItDied) {
    before.monsterHealth = 1;
    after.monsterHealth = 0;
    sf::Sprite gone = picture; // the Monster itself goes to scale 0 in the same step
    gone.setScale(0.f, 0.f);
    after.monster = gone;
    effects.react({WorldEvent::Hit, WorldEvent::Death}, before, after, at(4.f));

    // Half-way: half the size about its middle (125..175), half seen.
    expectNear(monsterAt(gone, at(4.2f)), scaled(plain, 0.5f));
    EXPECT_EQ(monsterAt(gone, at(4.2f), 115, 150), black);
    EXPECT_NE(monsterAt(gone, at(4.2f), 130, 150), black);
    // At its end, and ever after, nothing.
    EXPECT_EQ(monsterAt(gone, at(4.4f)), black);
    EXPECT_EQ(monsterAt(gone, at(30.f)), black);

    // The hero walks on 40 px: the picture stays where the Monster died in the world.
    WorldState walked = after;
    walked.heroX += 40;
    effects.react({}, after, walked, at(4.1f));
    expectNear(monsterAt(gone, at(4.2f), 110, 150), scaled(plain, 0.5f));
    EXPECT_EQ(monsterAt(gone, at(4.2f), 150, 150), black);
}

TEST_F(EffectsTest, TheEmptyBagBannerShowsOnceTheSandIsGone) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"));
    effects.setFont(font);
    EXPECT_EQ(effects.getEmptyBagBanner().getText().getString(), "The bag is empty");
    auto bannerDrawn = [&] {
        const sf::Image image = render(
            [&](sf::RenderTarget& t) { effects.drawBanners(t, sf::Vector2f(150.f, 100.f)); });
        return image.getPixel(150, 95) != black; // in the panel above the text
    };
    EXPECT_FALSE(bannerDrawn());
    after.leftSand = 1;
    effects.react({}, before, after, at(1.f));
    EXPECT_FALSE(bannerDrawn());
    WorldState empty = after;
    empty.leftSand = 0;
    effects.react({WorldEvent::BagEmpty}, after, empty, at(2.f));
    EXPECT_TRUE(bannerDrawn());
    effects.react({}, empty, empty, at(3.f));
    EXPECT_TRUE(bannerDrawn());
}

TEST_F(EffectsTest, AHitHoldsTheAttackPictureForAMoment) {
    const sf::Color striking(250, 200, 0);
    addPicture("wendlock_attack", 200, 200, striking);
    auto heroAt = [&](sf::Time now) {
        return render([&](sf::RenderTarget& t) { effects.drawHero(t, picture, now); })
            .getPixel(150, 150);
    };
    EXPECT_EQ(heroAt(at(1.f)), plain); // the hero as the world left him
    effects.react({WorldEvent::Punch}, before, after, at(1.f));
    EXPECT_EQ(heroAt(at(1.05f)), plain); // no hit of his
    effects.react({WorldEvent::Hit}, before, after, at(3.f));
    EXPECT_EQ(heroAt(at(3.f)), striking);
    EXPECT_EQ(heroAt(at(3.12f)), striking);
    EXPECT_EQ(heroAt(at(3.13f)), plain);
    EXPECT_EQ(heroAt(at(10.f)), plain);
}

TEST_F(EffectsTest, TheMonsterShowsFaintlyThroughTheHeroAndTheBagOnlyWhileBehindThem) {
    const sf::Color heroColour(0, 0, 255), bagColour(255, 255, 0);
    addPicture("hero", 100, 100, heroColour);
    addPicture("bag", 40, 40, bagColour);
    sf::Sprite hero(AssetManager::getTexture("hero")), bag(AssetManager::getTexture("bag"));
    effects.react({}, before, after, at(1.f)); // the Monster over 100..200 both ways
    // The Monster, then the hero and the bag over it, as the world's layers are drawn.
    auto scene = [&](sf::Vector2f heroAt, sf::Vector2f bagAt) {
        hero.setPosition(heroAt);
        bag.setPosition(bagAt);
        return render([&](sf::RenderTarget& t) {
            t.draw(picture);
            t.draw(hero);
            t.draw(bag);
            effects.drawWispThrough(t, hero, bag);
        });
    };
    const float faint = wispThroughAlpha / 255.f;
    auto mixed = [faint](sf::Color under) {
        auto mix = [faint](sf::Uint8 wisp, sf::Uint8 hero) {
            return sf::Uint8(hero + (wisp - hero) * faint + 0.5f);
        };
        return sf::Color(mix(plain.r, under.r), mix(plain.g, under.g), mix(plain.b, under.b));
    };
    const sf::Image overHero = scene({150.f, 150.f}, {0.f, 0.f});
    expectNear(overHero.getPixel(170, 170), mixed(heroColour)); // the Monster through the hero
    expectNear(overHero.getPixel(120, 120), plain);             // itself where uncovered
    EXPECT_EQ(overHero.getPixel(220, 220), heroColour);         // the hero beyond it
    const sf::Image overBag = scene({0.f, 0.f}, {180.f, 180.f});
    expectNear(overBag.getPixel(190, 190), mixed(bagColour));
    const sf::Image apart = scene({0.f, 0.f}, {230.f, 230.f});
    EXPECT_EQ(apart.getPixel(50, 50), heroColour);
    EXPECT_EQ(apart.getPixel(240, 240), bagColour);
    EXPECT_EQ(apart.getPixel(150, 150), plain);
}
