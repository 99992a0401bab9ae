/*
 * Checks where the backdrop's sprite stands after a tick, for pictures of chosen sizes kept in the
 * shared AssetManager. Each test puts its pictures there before it constructs Ground and
 * Background, then ticks with a list of entities: the player in it decides x, the ground decides
 * y.
 */
#include "Background.hpp"
#include "AssetManager.hpp"
#include "Ground.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

TEST(Background, StandsOnTheGroundStripWhateverItsHeight) {
    addPicture("background", 1024, 800);
    TestEntity player("Player");
    // The expected y is 87 less the tile's height: 87 - 64 = 23 and 87 - 100 = -13.
    for (auto [tileHeight, y] : {std::pair{64u, 23.f}, {100u, -13.f}}) {
        SCOPED_TRACE(tileHeight);
        addPicture("ground_tile", 64, tileHeight);
        Ground ground;
        Background background;
        background.tick({&player, &ground, &background});
        EXPECT_EQ(background.getSprite().getPosition().y, y);
    }
}

TEST(Background, TwoPicturesWideAndScrollingByItsOwnWidth) {
    addPicture("background", 1024, 600);
    addPicture("ground_tile", 64, 64);
    Ground ground;
    Background background;
    EXPECT_TRUE(AssetManager::getTexture("background").isRepeated());
    EXPECT_EQ(background.getSprite().getTextureRect(), sf::IntRect(0, 0, 2048, 600));
    EXPECT_EQ(background.entityType(), "Background");
    TestEntity player("Player");
    const EntityList list{&player, &ground, &background};
    // x is minus the remainder of px by 1024: 1500 leaves 476, and -3 keeps its sign in C++, so x
    // is 3.
    for (auto [px, x] : {std::pair{0, 0.f}, {1024, 0.f}, {1500, -476.f}, {-3, 3.f}}) {
        SCOPED_TRACE(px);
        player.setX(px);
        background.tick(list);
        EXPECT_EQ(background.getSprite().getPosition().x, x);
    }
    // Each strip wraps at its own picture's width: 700 is below 1024, while 700 % 64 is 60.
    player.setX(700);
    background.tick(list);
    ground.tick(list);
    EXPECT_EQ(background.getSprite().getPosition().x, -700.f);
    EXPECT_EQ(ground.getSprite().getPosition().x, -60.f);
}

TEST(Background, AnEmptyPictureOrMissingNeighboursDoNotCrash) {
    AssetManager::textures["background"] = sf::Texture();
    addPicture("ground_tile", 64, 64);
    Ground ground;
    Background background;
    // A picture of width 0 leaves no width to wrap by, so x stays 0 even this far along.
    TestEntity player("Player", 1500);
    background.tick({&player, &ground, &background});
    EXPECT_EQ(background.getSprite().getPosition(), sf::Vector2f(0.f, 23.f));
    // Without a ground nothing is taken off the 87.
    background.tick({&background});
    EXPECT_EQ(background.getSprite().getPosition(), sf::Vector2f(0.f, 87.f));
}
