#include "DrawPolicy.hpp"
#include "AssetManager.hpp"
#include "Game.hpp"
#include "PictureFiltering.hpp"
#include "ResourceNames.hpp"
#include "Scene.hpp"
#include "SceneScale.hpp"
#include "StripPixels.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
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
// How two renders of the same size differ: in how many pixels, and by how many steps of a
// colour channel at most.
struct Difference {
    int pixels = 0;
    int steps = 0;
};
Difference differenceOf(const sf::Image& a, const sf::Image& b) {
    Difference difference;
    difference.pixels = differingPixels(a, b);
    const sf::Uint8* pa = a.getPixelsPtr();
    const sf::Uint8* pb = b.getPixelsPtr();
    const std::size_t bytes = 4 * static_cast<std::size_t>(a.getSize().x) * a.getSize().y;
    for (std::size_t i = 0; difference.pixels > 0 && i < bytes; ++i)
        difference.steps = std::max(difference.steps, std::abs(int(pa[i]) - int(pb[i])));
    return difference;
}

// Where a strip's copy is taken at another whole pixel than it was drawn at, or drawn at
// another size of picture, the pixels are the plain draw's but for the renderer's rounding: it
// works out where it samples in floating point from where the strip's corners fall, so at some
// scales (1.35: 1920 x 1080) about one pixel in ten thousand comes out a step off, in the
// plain draw moved by whole pixels as in the copy (reduced, with mipmaps, a little more). Any
// real fault (a row or a column off, the wrong filter, a stale picture) changes pixels by far
// more than a step: neighbouring pixels of the pictures here differ by tens.
void expectTheSameButForRounding(const sf::Image& copied, const sf::Image& plain, bool exact) {
    const Difference difference = differenceOf(copied, plain);
    if (exact) {
        EXPECT_EQ(difference.pixels, 0);
        return;
    }
    EXPECT_LE(difference.steps, 1) << difference.pixels << " pixels differ";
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
        EXPECT_EQ(opaqueRowsFrom(c.image) == 0, c.opaque || c.image.getSize().y == 0);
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

// Which rows of a picture are opaque all the way down: where a strip's copied rows may begin.
TEST(DrawPolicy, FindsTheRowsOpaqueAllTheWayDown) {
    sf::Image lastRowSeeThrough = groundLike(16, 20, 6, 2, 12);
    lastRowSeeThrough.setPixel(3, 19, sf::Color(0, 0, 0, 200));
    sf::Image holeInTheMiddle = groundLike(16, 20, 6, 2, 12);
    holeInTheMiddle.setPixel(9, 10, sf::Color(0, 0, 0, 0));
    const struct {
        const char* what;
        sf::Image image;
        int from;
    } cases[] = {
        {"as the ground tile", groundLike(16, 20, 6, 2, 12), 6},
        {"the last row see-through", lastRowSeeThrough, 20},
        {"a hole below the grass", holeInTheMiddle, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(opaqueRowsFrom(c.image), c.from);
    }
}

// Whatever the view, the strip's corner moves to the nearest whole target pixel, and no further.
TEST(OnWholePixel, MovesTheCornerToTheNearestWholePixel) {
    sf::Texture picture;
    ASSERT_TRUE(picture.create(64, 32));
    const struct {
        const char* what;
        sf::Vector2u target;
        sf::Vector2f at;
    } cases[] = {
        {"unscaled", {800, 800}, {-317.f, -105.f}},
        {"reduced, bars beside", {1366, 768}, {-317.f, -105.f}},
        {"enlarged, bars beside", {1920, 1080}, {-1.f, -105.f}},
        {"enlarged, bars above and below", {1080, 1920}, {-1023.f, 658.f}},
        {"enlarged twice and more", {2560, 1440}, {-555.f, 658.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(c.target.x, c.target.y));
        target.setView(sceneView(c.target));
        sf::Sprite strip(picture);
        strip.setPosition(c.at);
        const sf::Sprite placed = onWholePixel(target, strip);
        const sf::Vector2f before(target.mapCoordsToPixel(c.at));
        const sf::IntRect viewport = target.getViewport(target.getView());
        const float perPixel = target.getView().getSize().x / static_cast<float>(viewport.width);
        const sf::Vector2f moved = placed.getPosition() - c.at;
        EXPECT_LE(std::abs(moved.x), 0.5f * perPixel + 1e-3f);
        EXPECT_LE(std::abs(moved.y), 0.5f * perPixel + 1e-3f);
        const float column = viewport.left + (placed.getPosition().x - 0.f) / perPixel;
        const float row = viewport.top + placed.getPosition().y / perPixel;
        EXPECT_NEAR(column, std::round(column), 2e-3f) << before.x;
        EXPECT_NEAR(row, std::round(row), 2e-3f) << before.y;
    }
}

namespace {
// What the window shows now, before it is displayed.
sf::Image shownIn(sf::RenderWindow& window) {
    sf::Texture shot;
    EXPECT_TRUE(shot.create(window.getSize().x, window.getSize().y));
    shot.update(window);
    return shot.copyToImage();
}

// A picture whose every pixel is its own, so that a copy a pixel off shows.
sf::Image detailed(unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(37 * x), static_cast<sf::Uint8>(23 * y),
                                     static_cast<sf::Uint8>(90 + 5 * ((x + y) % 7))));
    return image;
}
} // namespace

// Into a window, where the strips' rows are drawn once for a view and copied after, a strip
// scrolled across looks, at every step, as drawn plainly on whole pixels: unscaled, enlarged
// and reduced, bars beside and above, an opaque strip and one opaque below its see-through rows
// over another picture; and after the view changes and the strip moves down, which make the
// picture anew.
TEST(DrawPolicy, CopiesTheStripsAsTheyWouldBeDrawn) {
    sf::Texture solidPicture, bandedPicture, underPicture;
    ASSERT_TRUE(solidPicture.loadFromImage(detailed(40, 31)));
    sf::Image banded = groundLike(24, 40, 12, 6, 30);
    for (unsigned y = 12; y < 40; ++y) // opaque below, every pixel its own
        for (unsigned x = 0; x < 24; ++x)
            banded.setPixel(x, y, detailed(24, 40).getPixel(x, y));
    ASSERT_TRUE(bandedPicture.loadFromImage(banded));
    ASSERT_TRUE(underPicture.loadFromImage(detailed(16, 16)));
    for (sf::Texture* texture : {&solidPicture, &bandedPicture}) {
        texture->setRepeated(true);
        repeatAcrossOnly(*texture);
    }
    DrawPolicy policy;
    policy.learn(solidPicture);
    policy.learn(bandedPicture);
    ASSERT_TRUE(policy.opaque(solidPicture));
    ASSERT_FALSE(policy.opaque(bandedPicture));

    const struct {
        const char* what;
        const sf::Texture& picture;
        sf::IntRect rect;
        float top;
    } strips[] = {
        {"opaque", solidPicture, {0, 0, 111, 31}, 7.f},
        {"opaque, cut by the view's top", solidPicture, {0, 0, 111, 31}, -9.f},
        {"opaque below its see-through rows", bandedPicture, {0, 0, 91, 40}, 11.f},
    };
    const struct {
        const char* what;
        sf::FloatRect shown;
        sf::FloatRect viewport;
        bool smooth;
        bool mipmap;
        bool exact;
    } views[] = {
        {"unscaled", {0.f, 0.f, 96.f, 72.f}, {0.f, 0.f, 1.f, 1.f}, false, false, true},
        {"enlarged 1.35 times, bars round it",
         {0.f, 0.f, 40.f, 40.f},
         {21.f / 96.f, 9.f / 72.f, 54.f / 96.f, 54.f / 72.f},
         true,
         false,
         true},
        {"enlarged 1.8 times, bars beside",
         {0.f, 0.f, 40.f, 40.f},
         {12.f / 96.f, 0.f, 72.f / 96.f, 1.f},
         true,
         false,
         true},
        {"reduced, bars beside",
         {0.f, 0.f, 90.f, 90.f},
         {12.f / 96.f, 0.f, 72.f / 96.f, 1.f},
         true,
         true,
         false},
    };
    sf::RenderWindow window(sf::VideoMode(96, 72), "DrawPolicyTest", sf::Style::None);
    ASSERT_EQ(window.getSize(), sf::Vector2u(96, 72));
    sf::Sprite under(underPicture);
    under.setPosition(20.f, 30.f);
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        for (sf::Texture* texture : {&solidPicture, &bandedPicture}) {
            if (v.mipmap)
                setFiltered(*texture, true);
            else if (v.smooth)
                setSmoothWithoutMipmap(*texture);
            else
                setFiltered(*texture, false);
        }
        sf::View view(v.shown);
        view.setViewport(v.viewport);
        for (const auto& c : strips) {
            SCOPED_TRACE(c.what);
            sf::Sprite strip(c.picture, c.rect);
            const auto frame = [&](bool shortcuts) {
                policy.setShortcuts(shortcuts);
                window.setView(window.getDefaultView());
                window.clear(sf::Color(30, 30, 160));
                window.setView(view);
                window.draw(under);
                policy.drawStrip(window, strip);
                return shownIn(window);
            };
            for (const float down : {0.f, 3.f})
                for (int across = 0; across > -c.rect.width / 2; --across) {
                    SCOPED_TRACE(testing::Message() << "at " << across << ", " << c.top + down);
                    strip.setPosition(static_cast<float>(across) * 0.7f, c.top + down);
                    const sf::Image copied = frame(true);
                    const sf::Image plain = frame(false);
                    expectTheSameButForRounding(copied, plain, v.exact);
                }
            EXPECT_TRUE(policy.copies(c.picture)) << "drawn, not copied";
        }
    }
}

// The window's size, the view and the strip stay; only the picture's filtering changes, in each
// of the ways PictureFiltering changes it (the smoothing switched alone, keeping the texture; a
// copy without the mipmap; a mipmap made). The copy must follow: a picture kept from the old
// filtering shows the old filter's pixels, which differ from the new one's by far more than a
// step of rounding.
TEST(DrawPolicy, CopiesAStripAnewAfterANewFilteringAtTheSameSize) {
    using Filter = std::function<void(sf::Texture&)>;
    const Filter plain = [](sf::Texture& t) { setFiltered(t, false); };
    const Filter smoothAlone = [](sf::Texture& t) {
        t.setSmooth(true);
        repeatAcrossOnly(t);
    };
    const Filter smooth = [](sf::Texture& t) { setSmoothWithoutMipmap(t); };
    const Filter mipmapped = [](sf::Texture& t) { setFiltered(t, true); };
    const sf::FloatRect enlarged(0.f, 0.f, 40.f, 40.f), reduced(0.f, 0.f, 90.f, 90.f);
    const struct {
        const char* what;
        sf::FloatRect shown;
        Filter before, after;
    } cases[] = {
        {"plain, then smooth (the same texture)", enlarged, plain, smoothAlone},
        {"smooth, then plain", enlarged, smooth, plain},
        {"mipmapped, then plain", reduced, mipmapped, plain},
        {"mipmapped, then smooth without a mipmap", reduced, mipmapped, smooth},
        {"plain, then mipmapped", reduced, plain, mipmapped},
        {"smooth, then mipmapped", reduced, smooth, mipmapped},
    };
    sf::RenderWindow window(sf::VideoMode(96, 72), "DrawPolicyTest", sf::Style::None);
    ASSERT_EQ(window.getSize(), sf::Vector2u(96, 72));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sf::Texture picture;
        ASSERT_TRUE(picture.loadFromImage(detailed(40, 31)));
        picture.setRepeated(true);
        c.before(picture);
        DrawPolicy policy;
        sf::Sprite strip(picture, sf::IntRect(0, 0, 111, 31));
        strip.setPosition(-3.f, 6.f);
        sf::View view(c.shown);
        view.setViewport({12.f / 96.f, 0.f, 72.f / 96.f, 1.f});
        const auto frame = [&](bool shortcuts) {
            policy.setShortcuts(shortcuts);
            window.setView(window.getDefaultView());
            window.clear(sf::Color(30, 30, 160));
            window.setView(view);
            policy.drawStrip(window, strip);
            return shownIn(window);
        };
        frame(true);
        const sf::Image before = frame(true);
        ASSERT_TRUE(policy.copies(picture));
        c.after(picture);
        // The first frame after, drawn plainly, and the second, copied from a picture made anew.
        for (int after = 0; after < 2; ++after) {
            SCOPED_TRACE(after);
            const sf::Image copied = frame(true);
            const sf::Image drawn = frame(false);
            ASSERT_GT(differenceOf(before, drawn).steps, 1) << "the new filtering changes nothing";
            expectTheSameButForRounding(copied, drawn, c.shown == enlarged);
        }
        EXPECT_TRUE(policy.copies(picture)) << "drawn, not copied";
    }
}

namespace {
// The game's frame in a window of `window` pixels, the scene letterboxed as the window shows it.
sf::Image frameAt(Game& game, sf::Vector2u window, bool shortcuts) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(window.x, window.y));
    target.setView(sceneView(window));
    Canvas& canvas = game.requestFrame();
    canvas.policy().setShortcuts(shortcuts);
    canvas.draw(target); // clears the target itself
    target.display();
    canvas.policy().setShortcuts(true);
    return target.getTexture().copyToImage();
}

sf::Event resized(sf::Vector2u size) {
    sf::Event event;
    event.type = sf::Event::Resized;
    event.size = {size.x, size.y};
    return event;
}
} // namespace

// The real art, started from the project's folder: at the four sizes players' windows have, and
// at many places across, the game's frame is the one the pictures drawn plainly give with the
// strips' corners on whole window pixels, to the pixel.
TEST(DrawPolicy, TheRealGameLooksAsDrawnPlainlyToThePixel) {
    Game game;
    // Where the renderer's rounding shows (above), and where it does not: at scale 1, and at the
    // commonest laptop screen's.
    const struct {
        sf::Vector2u size;
        bool exact;
    } sizes[] = {
        {{800, 800}, true}, {{1366, 768}, true}, {{1920, 1080}, false}, {{2560, 1440}, false}};
    KeyState right;
    right.right = true;
    for (int step = 0; step < 80; ++step)
        game.updateStep({}, sf::Time::Zero); // landed
    // Places across the backdrop's and the ground's repeats, the wisp and the finish in sight.
    for (int place = 0; place < 12; ++place) {
        const int worldX = 37 + 161 * place;
        while (game.getWorld().player.getX() < worldX)
            game.updateStep(right, sf::Time::Zero);
        SCOPED_TRACE(game.getWorld().player.getX());
        for (const auto& c : sizes) {
            const sf::Vector2u size = c.size;
            SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
            game.handleEvent(resized(size));
            game.frame(sf::milliseconds(12), sf::Time::Zero, [] { return KeyState(); });
            frameAt(game, size, true); // the first at this size, drawn plainly
            expectTheSameButForRounding(frameAt(game, size, true), frameAt(game, size, false),
                                        c.exact);
            EXPECT_TRUE(game.requestFrame().policy().copies(
                AssetManager::getTexture(pictures::background)));
            EXPECT_TRUE(game.requestFrame().policy().copies(
                AssetManager::getTexture(pictures::groundTile)));
        }
    }
}
