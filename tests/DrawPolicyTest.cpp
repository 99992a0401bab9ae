#include "DrawPolicy.hpp"
#include "AssetManager.hpp"
#include "Game.hpp"
#include "PictureFiltering.hpp"
#include "ResourceNames.hpp"
#include "SceneScale.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Pixels that differ between two renders of the same size.
int differingPixels(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize())
        return -1;
    const sf::Uint8* pa = a.getPixelsPtr();
    const sf::Uint8* pb = b.getPixelsPtr();
    const std::size_t pixels = static_cast<std::size_t>(a.getSize().x) * a.getSize().y;
    int differing = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        differing += std::memcmp(pa + 4 * i, pb + 4 * i, 4) != 0;
    return differing;
}
} // namespace

TEST(InView, IsWhetherAnyPartOfTheBoundsIsShown) {
    const sf::View scene(sf::FloatRect(0.f, 0.f, 800.f, 800.f));
    sf::View followed = scene;
    followed.setCenter(1000.f, 400.f);
    const struct {
        const char* what;
        sf::View view;
        sf::FloatRect bounds;
        bool shown;
    } cases[] = {
        {"inside", scene, {10.f, 10.f, 50.f, 50.f}, true},
        {"jutting out to the left", scene, {-50.f, 10.f, 60.f, 10.f}, true},
        {"larger than the view", scene, {-1000.f, -1000.f, 3000.f, 3000.f}, true},
        {"one pixel inside the right edge", scene, {799.f, 0.f, 100.f, 100.f}, true},
        {"touching the right edge from outside", scene, {800.f, 0.f, 100.f, 100.f}, false},
        {"ending on the top edge", scene, {0.f, -200.f, 800.f, 200.f}, false},
        {"far off to the right, as the finish at the start",
         scene,
         {2000.f, 145.f, 240.f, 550.f},
         false},
        {"no area (a beaten monster)", scene, {100.f, 100.f, 0.f, 0.f}, false},
        {"letterboxed: the bars show nothing more",
         sceneView({1920, 1080}),
         {800.f, 0.f, 100.f, 100.f},
         false},
        {"the view moved along", followed, {2000.f, 145.f, 240.f, 550.f}, false},
        {"the view moved along, onto it", followed, {1300.f, 145.f, 240.f, 550.f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inView(c.bounds, c.view), c.shown);
    }
    sf::View turned = scene;
    turned.setRotation(30.f);
    EXPECT_TRUE(inView({2000.f, 145.f, 240.f, 550.f}, turned)); // not worked out: drawn
}

TEST(DrawPolicy, TakesAPictureForOpaqueOnlyWhenEveryPixelIs) {
    sf::Image almost;
    almost.create(64, 32, sf::Color::Red);
    almost.setPixel(63, 31, sf::Color(255, 0, 0, 254));
    sf::Image seeThrough;
    seeThrough.create(8, 8, sf::Color(0, 0, 255, 0));
    const struct {
        const char* what;
        sf::Image image;
        bool opaque;
    } cases[] = {
        {"opaque throughout",
         [] {
             sf::Image image;
             image.create(64, 32, sf::Color::Red);
             return image;
         }(),
         true},
        {"one pixel short of opaque in its last corner", almost, false},
        {"transparent", seeThrough, false},
        {"empty", sf::Image(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(opaqueThroughout(c.image), c.opaque);
        if (c.image.getSize().x == 0)
            continue;
        sf::Texture texture;
        ASSERT_TRUE(texture.loadFromImage(c.image));
        DrawPolicy policy;
        policy.learn(texture);
        EXPECT_EQ(policy.opaque(texture), c.opaque);
    }
}

// Each sprite drawn by the policy, then a tinted one drawn plainly over it (which would show a
// texture environment left behind), looks as both drawn plainly.
TEST(DrawPolicy, DrawsEachSpriteAsPlainSfmlDoes) {
    sf::Image solid;
    solid.create(40, 40, sf::Color(200, 60, 20));
    sf::Image halfSeen;
    halfSeen.create(40, 40, sf::Color(20, 200, 60, 128));
    sf::Texture solidPicture, halfSeenPicture;
    ASSERT_TRUE(solidPicture.loadFromImage(solid));
    ASSERT_TRUE(halfSeenPicture.loadFromImage(halfSeen));
    DrawPolicy policy;
    policy.learn(solidPicture);
    policy.learn(halfSeenPicture);
    ASSERT_TRUE(policy.opaque(solidPicture));

    const auto sprite = [](const sf::Texture& texture, sf::Color colour, sf::Vector2f at) {
        sf::Sprite result(texture);
        result.setColor(colour);
        result.setPosition(at);
        return result;
    };
    const struct {
        const char* what;
        sf::Sprite sprite;
    } cases[] = {
        {"opaque", sprite(solidPicture, sf::Color::White, {5.f, 5.f})},
        {"opaque, drawn half transparent", sprite(solidPicture, {255, 255, 255, 100}, {5.f, 5.f})},
        {"opaque, tinted", sprite(solidPicture, {90, 255, 30}, {5.f, 5.f})},
        {"see-through", sprite(halfSeenPicture, sf::Color::White, {5.f, 5.f})},
        {"half outside the view", sprite(solidPicture, sf::Color::White, {-20.f, 40.f})},
    };
    sf::Sprite over(halfSeenPicture);
    over.setColor(sf::Color(255, 0, 255, 200));
    over.setPosition(20.f, 20.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frame = [&](bool shortcuts) {
            policy.setShortcuts(shortcuts);
            return rendered(
                [&](sf::RenderTarget& target) {
                    policy.draw(target, c.sprite);
                    target.draw(over);
                },
                64, sf::Color(30, 30, 160));
        };
        const sf::Image plain = frame(false);
        EXPECT_NE(plain.getPixel(10, 44), sf::Color(30, 30, 160)); // something was drawn
        EXPECT_EQ(differingPixels(frame(true), plain), 0);
    }
}

namespace {
// The game's frame in a window of `window` pixels, the scene letterboxed as the window shows it.
sf::Image frameAt(const Game& game, sf::Vector2u window) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(window.x, window.y));
    target.setView(sceneView(window));
    game.drawFrame(target); // clears the target itself
    target.display();
    return target.getTexture().copyToImage();
}

sf::Event resized(sf::Vector2u size) {
    sf::Event event;
    event.type = sf::Event::Resized;
    event.size = {size.x, size.y};
    return event;
}
} // namespace

// The real art, started from the project's folder: every frame the policy draws, and the
// filtering it follows, look as the pictures drawn plainly and filtered as before, to the pixel:
// at 800 x 800, and at 1920 x 1080 with the pictures at scale 1 smooth without their mipmaps.
TEST(DrawPolicy, TheRealGameLooksTheSameToThePixel) {
    Game game;
    const sf::Vector2u sizes[] = {{800, 800}, {1920, 1080}};
    const char* const atScaleOne[] = {pictures::background, pictures::groundTile, pictures::finish};
    KeyState right;
    right.right = true;
    for (int step = 0; step < 80; ++step)
        game.updateStep({}, sf::Time::Zero);  // landed
    for (const int worldX : {0, 640, 1830}) { // at the start, the wisp in sight, the finish
        SCOPED_TRACE(worldX);
        while (game.getPlayer().getX() < worldX)
            game.updateStep(right, sf::Time::Zero);
        for (const sf::Vector2u size : sizes) {
            SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
            game.handleEvent(resized(size));
            game.frame(sf::milliseconds(12), sf::Time::Zero, [] { return KeyState(); });
            game.getDrawPolicy().setShortcuts(true);
            const sf::Image drawn = frameAt(game, size);

            game.getDrawPolicy().setShortcuts(false);
            if (sceneScaled(size))
                for (const char* key : atScaleOne)
                    setFiltered(AssetManager::getTexture(key), true); // with mipmaps, as before
            const sf::Image before = frameAt(game, size);
            EXPECT_EQ(differingPixels(drawn, before), 0);
            if (sceneScaled(size))
                for (const char* key : atScaleOne)
                    setSmoothWithoutMipmap(AssetManager::getTexture(key));
            game.getDrawPolicy().setShortcuts(true);
        }
    }
}
