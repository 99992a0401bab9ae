/*
 * Checks how the ground strip is cut from its tile and shifted against the player's world x. Tests
 * put a tile in the shared AssetManager catalogue before they build the Ground, which takes its
 * strip from it. Positions are read after a tick, whose entity list may lack a Player.
 */
#include "Ground.hpp"
#include "AssetManager.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

TEST(Ground, SquareTileStripIsOneTileWiderThanTheWindow) {
    addPicture("ground_tile", 64, 64);
    Ground ground;
    EXPECT_TRUE(AssetManager::getTexture("ground_tile").isRepeated()); // the catalogue's own
    EXPECT_EQ(ground.getSprite().getTextureRect(), sf::IntRect(0, 0, 864, 64));
    EXPECT_EQ(ground.entityType(), "Ground");
}

TEST(Ground, ScrollsWithThePlayerByItsTileWidth) {
    addPicture("ground_tile", 64, 64);
    Ground ground;
    TestEntity player("Player");
    // x is minus the remainder of px by the 64 px width: 1000 % 64 is 40, hence -40, while -3
    // keeps its sign and gives 3.
    const struct {
        int px;
        float x;
    } cases[] = {{0, 0.f}, {5, -5.f}, {64, 0.f}, {69, -5.f}, {1000, -40.f}, {-3, 3.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.px);
        player.setX(c.px);
        ground.tick({&player, &ground});
        EXPECT_EQ(ground.getSprite().getPosition(), sf::Vector2f(c.x, 786.f));
    }
}

TEST(Ground, TheStripHeightAndPlaceFollowTheTile) {
    // The strip is 800 plus the tile's height wide, at y 850 minus that height: 850 gives 1650 and
    // 0.
    const struct {
        unsigned width, height;
        sf::IntRect rect;
        float y;
    } cases[] = {
        {128, 64, {0, 0, 864, 64}, 786.f},
        {16, 850, {0, 0, 1650, 850}, 0.f},
        {16, 900, {0, 0, 1700, 900}, -50.f}, // above the window, not wrapped around
    };
    TestEntity player("Player", 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        addPicture("ground_tile", c.width, c.height);
        Ground ground;
        ground.tick({&player, &ground});
        EXPECT_EQ(ground.getSprite().getTextureRect(), c.rect);
        EXPECT_EQ(ground.getSprite().getPosition().y, c.y);
        // Without the cast the remainder would be unsigned, and negating it would wrap to a huge
        // number.
        EXPECT_EQ(ground.getSprite().getPosition().x, static_cast<float>(-(100 % int(c.width))));
    }
}

TEST(Ground, AnEmptyTileDrawsNothingAndDoesNotCrash) {
    AssetManager::textures["ground_tile"] = sf::Texture(); // as a file that failed to load
    Ground ground;
    TestEntity player("Player", 69);
    ground.tick({&player, &ground});
    // A height of zero gives y 850; x stays 0, with no width to divide by.
    EXPECT_EQ(ground.getSprite().getPosition(), sf::Vector2f(0.f, 850.f));
    ground.tick({&ground}); // no Player at all
    EXPECT_EQ(ground.getSprite().getPosition().x, 0.f);
}
