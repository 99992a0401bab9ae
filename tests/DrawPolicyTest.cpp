#include "DrawPolicy.hpp"
#include "AssetManager.hpp"
#include "Game.hpp"
#include "PictureFiltering.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"
#include "SceneScale.hpp"
#include "SteadyRows.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
// As the ground tile: see-through rows above (the first `clear` of them wholly transparent),
// rows opaque throughout below, with a row of detail for a filter to spread.
sf::Image groundLike(unsigned width, unsigned height, unsigned seeThrough, unsigned clear,
                     unsigned detailRow) {
    sf::Image image;
    image.create(width, height, sf::Color(120, 80, 40));
    for (unsigned y = 0; y < seeThrough; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y,
                           sf::Color(40, 160, 40, static_cast<sf::Uint8>(y < clear ? 0 : 90)));
    for (unsigned x = 0; x < width; x += 5)
        image.setPixel(x, detailRow, sf::Color(250, 250, 250));
    return image;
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
// texture environment or a scissor box left behind), looks as both drawn plainly: unscaled,
// enlarged, and reduced with smooth pictures and their mipmaps.
TEST(DrawPolicy, DrawsEachSpriteAsPlainSfmlDoes) {
    sf::Image solid;
    solid.create(40, 40, sf::Color(200, 60, 20));
    sf::Image halfSeen;
    halfSeen.create(40, 40, sf::Color(20, 200, 60, 128));
    // Opaque in the middle, a wide transparent border round it, as the hero's pictures: wide
    // enough for a filter's reach to cross the cut's own pixel of margin.
    sf::Image framed;
    framed.create(128, 128, sf::Color(0, 0, 0, 0));
    for (unsigned y = 37; y < 91; ++y) // not on a mipmap pixel's edge
        for (unsigned x = 37; x < 91; ++x)
            framed.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(2 * x), 90, 200));
    const sf::Image banded = groundLike(64, 128, 40, 30, 80);
    sf::Texture solidPicture, halfSeenPicture, framedPicture, bandedPicture;
    ASSERT_TRUE(solidPicture.loadFromImage(solid));
    ASSERT_TRUE(halfSeenPicture.loadFromImage(halfSeen));
    ASSERT_TRUE(framedPicture.loadFromImage(framed));
    ASSERT_TRUE(bandedPicture.loadFromImage(banded));
    bandedPicture.setRepeated(true);
    DrawPolicy policy;
    for (const sf::Texture* texture :
         {&solidPicture, &halfSeenPicture, &framedPicture, &bandedPicture})
        policy.learn(*texture);
    ASSERT_TRUE(policy.opaque(solidPicture));
    ASSERT_FALSE(policy.opaque(framedPicture));

    const auto sprite = [](const sf::Texture& texture, sf::Color colour, sf::Vector2f at,
                           float scale = 1.f, float degrees = 0.f) {
        sf::Sprite result(texture);
        result.setColor(colour);
        result.setPosition(at);
        result.setScale(scale, scale);
        result.setRotation(degrees);
        return result;
    };
    sf::Sprite strip = sprite(bandedPicture, sf::Color::White, {-7.f, 30.f});
    strip.setTextureRect(sf::IntRect(0, 0, 300, 128)); // repeated along, as the ground strip
    const struct {
        const char* what;
        sf::Sprite sprite;
    } cases[] = {
        {"opaque", sprite(solidPicture, sf::Color::White, {5.f, 5.f})},
        {"opaque, drawn half transparent", sprite(solidPicture, {255, 255, 255, 100}, {5.f, 5.f})},
        {"opaque, tinted", sprite(solidPicture, {90, 255, 30}, {5.f, 5.f})},
        {"see-through", sprite(halfSeenPicture, sf::Color::White, {5.f, 5.f})},
        {"half outside the view", sprite(solidPicture, sf::Color::White, {-20.f, 40.f})},
        {"a transparent border", sprite(framedPicture, sf::Color::White, {-30.f, -20.f})},
        {"a transparent border, scaled down",
         sprite(framedPicture, sf::Color::White, {3.f, 4.f}, 0.45f)},
        {"a transparent border, scaled down and turned",
         sprite(framedPicture, sf::Color::White, {20.f, 2.f}, 0.3f, 5.f)},
        {"a transparent border, tinted",
         sprite(framedPicture, {255, 200, 100, 180}, {3.f, 4.f}, 0.45f)},
        {"opaque rows", sprite(bandedPicture, sf::Color::White, {6.f, -20.f})},
        {"opaque rows, scaled down", sprite(bandedPicture, sf::Color::White, {6.f, 9.f}, 0.45f)},
        {"opaque rows, half transparent",
         sprite(bandedPicture, {255, 255, 255, 99}, {6.f, 9.f}, 0.45f)},
        {"opaque rows, a strip", strip},
    };
    const struct {
        const char* what;
        sf::FloatRect shown; // of the 64 x 64 target
        bool smooth;
    } views[] = {
        {"unscaled", {0.f, 0.f, 64.f, 64.f}, false},
        {"enlarged", {0.f, 0.f, 47.f, 47.f}, true},
        {"reduced", {-10.f, -10.f, 150.f, 150.f}, true},
    };
    sf::Sprite over(halfSeenPicture);
    over.setColor(sf::Color(255, 0, 255, 200));
    over.setPosition(20.f, 20.f);
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        for (sf::Texture* texture :
             {&solidPicture, &halfSeenPicture, &framedPicture, &bandedPicture}) {
            texture->setSmooth(v.smooth);
            if (v.smooth)
                texture->generateMipmap();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const auto frame = [&](bool shortcuts) {
                policy.setShortcuts(shortcuts);
                return rendered(
                    [&](sf::RenderTarget& target) {
                        target.setView(sf::View(v.shown));
                        policy.draw(target, c.sprite);
                        target.draw(over);
                    },
                    64, sf::Color(30, 30, 160));
            };
            const sf::Image plain = frame(false);
            const sf::Image drawn = frame(true);
            EXPECT_EQ(differingPixels(drawn, plain), 0);
        }
    }
    // Something of each case shows, unscaled, where the sprite lies.
    EXPECT_NE(rendered([&](sf::RenderTarget& target) { policy.draw(target, cases[4].sprite); }, 64)
                  .getPixel(10, 44),
              sf::Color::Black);
}

namespace {
// What the window shows now, before it is displayed.
sf::Image shownIn(sf::RenderWindow& window) {
    sf::Texture shot;
    EXPECT_TRUE(shot.create(window.getSize().x, window.getSize().y));
    shot.update(window);
    return shot.copyToImage();
}
} // namespace

// Into a window, where opaque pixels at their own size are copied and not drawn, each sprite
// looks as drawn plainly: wholly or partly inside the view, repeated along, opaque in rows
// only, and in a view with bars beside it, which a copy must leave as they are.
TEST(DrawPolicy, CopiesIntoAWindowWhatItWouldDraw) {
    sf::Image solid;
    solid.create(40, 30);
    for (unsigned y = 0; y < 30; ++y)
        for (unsigned x = 0; x < 40; ++x) // every pixel its own, so a shifted copy shows
            solid.setPixel(
                x, y, sf::Color(static_cast<sf::Uint8>(6 * x), static_cast<sf::Uint8>(8 * y), 90));
    const sf::Image banded = groundLike(24, 40, 12, 6, 30);
    sf::Texture solidPicture, bandedPicture;
    ASSERT_TRUE(solidPicture.loadFromImage(solid));
    ASSERT_TRUE(bandedPicture.loadFromImage(banded));
    solidPicture.setRepeated(true);
    bandedPicture.setRepeated(true);
    DrawPolicy policy;
    policy.learn(solidPicture);
    policy.learn(bandedPicture);

    const auto sprite = [](const sf::Texture& texture, sf::Vector2f at, sf::IntRect rect) {
        sf::Sprite result(texture, rect);
        result.setPosition(at);
        return result;
    };
    const struct {
        const char* what;
        sf::Sprite sprite;
    } cases[] = {
        {"opaque", sprite(solidPicture, {5.f, 7.f}, {0, 0, 40, 30})},
        {"opaque, part of it", sprite(solidPicture, {3.f, 2.f}, {11, 4, 20, 19})},
        {"opaque, cut by the view's edge", sprite(solidPicture, {-13.f, 25.f}, {0, 0, 40, 30})},
        {"opaque, repeated along", sprite(solidPicture, {-7.f, 20.f}, {5, 0, 130, 30})},
        {"opaque rows, repeated along", sprite(bandedPicture, {-9.f, 11.f}, {0, 0, 100, 40})},
    };
    const struct {
        const char* what;
        sf::FloatRect shown;
        sf::FloatRect viewport;
    } views[] = {
        {"the whole window", {0.f, 0.f, 64.f, 64.f}, {0.f, 0.f, 1.f, 1.f}},
        {"bars left and right", {0.f, 0.f, 32.f, 64.f}, {0.25f, 0.f, 0.5f, 1.f}},
        {"bars above and below", {10.f, 10.f, 64.f, 32.f}, {0.f, 0.25f, 1.f, 0.5f}},
    };
    sf::RenderWindow window(sf::VideoMode(64, 64), "DrawPolicyTest", sf::Style::None);
    ASSERT_EQ(window.getSize(), sf::Vector2u(64, 64));
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const auto frame = [&](bool shortcuts, bool drawIt = true) {
                policy.setShortcuts(shortcuts);
                window.setView(window.getDefaultView());
                window.clear(sf::Color(30, 30, 160));
                sf::View view(v.shown);
                view.setViewport(v.viewport);
                window.setView(view);
                if (drawIt)
                    policy.draw(window, c.sprite);
                return shownIn(window);
            };
            const sf::Image plain = frame(false);
            const sf::Image drawn = frame(true);
            EXPECT_EQ(differingPixels(drawn, plain), 0);
            EXPECT_GT(differingPixels(plain, frame(false, false)), 0) << "nothing drawn";
        }
    }
}

// Enlarged and scrolled across, a strip's rows of one colour are copied from the frame before
// where they come out the same, and drawn where they do not: every frame looks as drawn plainly,
// at every step across (the filter's weights across change with each) and after the strip moves
// up, which the copy must notice.
TEST(DrawPolicy, KeepsTheSteadyRowsOfAnEnlargedStripAsDrawn) {
    sf::Image sky; // bands of rows each one colour, a gradient down them, rows of detail between
    sky.create(24, 40);
    for (unsigned y = 0; y < 40; ++y)
        for (unsigned x = 0; x < 24; ++x) {
            const bool detail = (y >= 14 && y < 17) || y >= 30;
            const auto shade = static_cast<sf::Uint8>(60 + 4 * y + (detail ? 7 * (x % 5) : 0));
            sky.setPixel(x, y, sf::Color(shade, static_cast<sf::Uint8>(200 - 3 * y), 120));
        }
    sf::Texture picture;
    ASSERT_TRUE(picture.loadFromImage(sky));
    picture.setRepeated(true);
    picture.setSmooth(true);
    DrawPolicy policy;
    policy.learn(picture);
    SteadyRows rows;
    rows.learn(picture, sky);

    sf::RenderWindow window(sf::VideoMode(96, 72), "DrawPolicyTest", sf::Style::None);
    ASSERT_EQ(window.getSize(), sf::Vector2u(96, 72));
    sf::View view(sf::FloatRect(0.f, 0.f, 40.f, 40.f)); // 54 pixels a side: 1.35 each
    view.setViewport(sf::FloatRect(21.f / 96.f, 9.f / 72.f, 54.f / 96.f, 54.f / 72.f));
    sf::Sprite strip(picture, sf::IntRect(0, 0, 72, 40));
    const auto frame = [&](bool shortcuts) {
        policy.setShortcuts(shortcuts);
        window.setView(window.getDefaultView());
        window.clear(sf::Color(30, 30, 160));
        window.setView(view);
        policy.draw(window, strip);
        return shownIn(window);
    };
    for (const float top : {-2.f, 1.f}) {
        for (int across = -1; across >= -24; --across) {
            SCOPED_TRACE("the strip at " + std::to_string(across) + ", " + std::to_string(top));
            strip.setPosition(static_cast<float>(across), top);
            const sf::Image drawn = frame(true);
            const sf::Image plain = frame(false);
            EXPECT_EQ(differingPixels(drawn, plain), 0);
        }
        EXPECT_FALSE(rows.steadyRuns(window, strip, sf::IntRect(0, 0, 96, 72)).empty())
            << "nothing copied";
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

// The steady rows' premise on the real backdrop at 1920 x 1080, at every place across that the
// strip takes: rows kept where it stood first and copied everywhere else give the frame the
// draw gives. Takes 1-2 minutes, so it runs on asking only (from the project's folder):
//   build/tests/trudgemoor_tests --gtest_also_run_disabled_tests
//       --gtest_filter='DrawPolicy.DISABLED_KeepsTheRealBackdropsRowsAtEveryPlace'
TEST(DrawPolicy, DISABLED_KeepsTheRealBackdropsRowsAtEveryPlace) {
    Game game; // the catalogue filled, the pictures filtered as the game has them
    sf::Texture& picture = AssetManager::getTexture(pictures::background);
    setSmoothWithoutMipmap(picture);
    DrawPolicy policy;
    policy.learn(picture);
    const sf::Vector2u size(1920, 1080);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(size.x, size.y));
    target.setView(sceneView(size));
    const int width = static_cast<int>(picture.getSize().x);
    sf::Sprite strip(picture, sf::IntRect(0, 0, 2 * width, static_cast<int>(picture.getSize().y)));
    const auto frame = [&](bool shortcuts) {
        policy.setShortcuts(shortcuts);
        target.clear();
        policy.draw(target, strip);
        target.display();
        return target.getTexture().copyToImage();
    };
    const auto tile = static_cast<int>(AssetManager::getTexture(pictures::groundTile).getSize().y);
    // Where the game has it; its first frame there drawn whole, the rows kept at the second.
    strip.setPosition(0.f, static_cast<float>(scene::backdropTop - tile));
    frame(true);
    frame(true);
    int placesDiffering = 0;
    for (int across = -1; across > -width; --across) {
        strip.setPosition(static_cast<float>(across), strip.getPosition().y);
        const sf::Image plain = frame(false);
        const int differing = differingPixels(frame(true), plain);
        placesDiffering += differing != 0;
        EXPECT_EQ(differing, 0) << "at " << across;
    }
    EXPECT_EQ(placesDiffering, 0);
}
