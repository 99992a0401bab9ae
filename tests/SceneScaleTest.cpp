#include "SceneScale.hpp"
#include "AssetManager.hpp"
#include "Game.hpp"
#include "PictureFiltering.hpp"
#include "Resources.hpp"
#include "Scene.hpp"
#include "TestSupport.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <gtest/gtest.h>

#include <algorithm>

TEST(SceneView, ShowsTheWholeSceneSquareCentredAndScaledToFit) {
    const struct {
        sf::Vector2u window;
        sf::IntRect shown; // in window pixels
        bool scaled;
    } cases[] = {
        {{800, 800}, {0, 0, 800, 800}, false},
        {{1000, 600}, {200, 0, 600, 600}, true},
        {{600, 1000}, {0, 200, 600, 600}, true},
        {{800, 1000}, {0, 100, 800, 800}, false}, // bars, but one scene pixel per window pixel
        {{1601, 900}, {351, 0, 900, 900}, true},  // an odd margin: the bars differ by a pixel
        {{400, 400}, {0, 0, 400, 400}, true},
        {{2000, 2000}, {0, 0, 2000, 2000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(c.window.x, c.window.y));
        const sf::View view = sceneView(c.window);
        EXPECT_EQ(view.getSize(), sf::Vector2f(800.f, 800.f));
        EXPECT_EQ(view.getCenter(), sf::Vector2f(400.f, 400.f));
        EXPECT_EQ(target.getViewport(view), c.shown);
        EXPECT_EQ(sceneScaled(c.window), c.scaled);
    }
}

TEST(SetFiltered, SwitchesSmoothingAndTheMipmapOnAndOff) {
    addPicture("strip", 64, 32);
    sf::Texture& texture = AssetManager::getTexture("strip");
    texture.setRepeated(true);
    setFiltered(texture, true);
    EXPECT_TRUE(texture.isSmooth());
    EXPECT_EQ(minifyingFilter(texture), GL_LINEAR_MIPMAP_LINEAR);
    setFiltered(texture, false);
    EXPECT_FALSE(texture.isSmooth());
    EXPECT_EQ(minifyingFilter(texture), GL_NEAREST); // not GL_NEAREST_MIPMAP_LINEAR
    // The same picture, settings and place in the catalogue.
    EXPECT_EQ(&AssetManager::getTexture("strip"), &texture);
    EXPECT_EQ(texture.getSize(), sf::Vector2u(64, 32));
    EXPECT_TRUE(texture.isRepeated());
    EXPECT_EQ(texture.copyToImage().getPixel(5, 5), sf::Color::White);
    setFiltered(texture, true);
    EXPECT_EQ(minifyingFilter(texture), GL_LINEAR_MIPMAP_LINEAR);
}

// The pictures drawn scaled down: the first frame's own filtered at start, the others one at a
// time after it, and any drawn before its turn filtered before that draw.
TEST(PictureFiltering, FiltersThePicturesTheFirstFrameShowsFirstAndEachOtherBeforeItIsDrawn) {
    addWorldPictures();
    PictureFiltering filtering;
    filtering.filterFirstShown();
    const auto mipmapped = [](const char* key) {
        return minifyingFilter(AssetManager::getTexture(key)) == GL_LINEAR_MIPMAP_LINEAR;
    };
    EXPECT_TRUE(mipmapped("wendlock"));
    EXPECT_TRUE(mipmapped("bag_0"));
    EXPECT_FALSE(mipmapped("wendlock_attack"));
    EXPECT_FALSE(mipmapped("background")); // at scale 1 until the scene is scaled
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));
    filtering.prepare(target, AssetManager::getTexture("wendlock_attack"));
    EXPECT_TRUE(mipmapped("wendlock_attack"));
    for (int frame = 0; frame < 16; ++frame)
        filtering.filterNext(target);
    for (const std::string& key : neededPictureKeys())
        EXPECT_EQ(mipmapped(key.c_str()), !drawnAtScaleOne(key)) << key;
}

namespace {
sf::Image frameOf(Game& game) {
    // The canvas clears the target itself.
    return rendered([&](sf::RenderTarget& target) { game.requestFrame().draw(target); }, sceneSize);
}
} // namespace

// The real art, started from the project's folder: at 800 x 800 the backdrop, the ground strip
// and the finish look the same plain as filtered, to the pixel.
TEST(PicturesAtScaleOne, LookTheSamePlainAsFilteredInAnUnscaledScene) {
    Game game;
    KeyState right;
    right.right = true;
    for (int step = 0; step < 80; ++step)
        game.updateStep({}, sf::Time::Zero); // landed
    while (game.getWorld().player.getX() < 1830)
        game.updateStep(right, sf::Time::Zero); // the finish on screen, the strips shifted
    game.frame(sf::milliseconds(12), sf::Time::Zero, [] { return KeyState(); }); // standing
    ASSERT_EQ(minifyingFilter(AssetManager::getTexture("background")), GL_NEAREST);
    const sf::Image plain = frameOf(game);

    for (const char* key : {"background", "ground_tile", "finish"})
        setFiltered(AssetManager::getTexture(key), true); // as a scaled scene has them
    const sf::Image filtered = frameOf(game);
    ASSERT_EQ(plain.getSize(), filtered.getSize());
    int differing = 0;
    for (unsigned y = 0; y < sceneSize; ++y)
        for (unsigned x = 0; x < sceneSize; ++x)
            differing += plain.getPixel(x, y) != filtered.getPixel(x, y);
    EXPECT_EQ(differing, 0);
}

namespace {
// How light a row of the window is, 0 to 255, across the middle of the scene.
float rowLight(const sf::Image& image, unsigned y) {
    float sum = 0.f;
    const unsigned width = image.getSize().x;
    for (unsigned x = width / 10; x < width - width / 10; ++x) {
        const sf::Color c = image.getPixel(x, y);
        sum += 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    }
    return sum / static_cast<float>(width - 2 * (width / 10));
}
} // namespace

// The real art, scaled as a full-screen or resized window shows it: the rows where the ground
// strip's top edge falls are no darker than the sky just above them and the heather below.
// Sampled smooth, a repeating tile's transparent top row blended with its dark bottom row into
// a line across the scene.
TEST(PicturesAtScaleOne, LeaveNoSeamAtTheGroundStripsEdgeAtAnyScale) {
    Game game;
    for (int step = 0; step < 80; ++step)
        game.updateStep({}, sf::Time::Zero); // landed
    for (const char* key : {"background", "ground_tile", "finish"})
        setFiltered(AssetManager::getTexture(key), true);
    const float stripTop = static_cast<float>(scene::groundBottom) -
                           static_cast<float>(AssetManager::getTexture("ground_tile").getSize().y);
    for (unsigned size : {500u, 900u, 1080u, 1200u, 1350u, 1440u, 1600u}) {
        SCOPED_TRACE(size);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(size, size));
        target.setView(sceneView(sf::Vector2u(size, size)));
        target.clear();
        game.requestFrame().drawScene(target);
        target.display();
        const sf::Image image = target.getTexture().copyToImage();
        const float k = static_cast<float>(size) / sceneSize;
        const unsigned edge = static_cast<unsigned>(stripTop * k);
        const float above = rowLight(image, edge - 3), below = rowLight(image, edge + 3);
        for (unsigned y = edge - 1; y <= edge + 1; ++y) {
            SCOPED_TRACE(y);
            const float light = rowLight(image, y);
            EXPECT_GE(light, std::min(above, below) - 1.f);
        }
    }
}
