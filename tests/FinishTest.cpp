#include "Finish.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

TEST(Finish, StandsAtWorldX2000AndScrollsWithThePlayer) {
    addPicture("finish", 240, 550);
    Finish finish;
    EXPECT_EQ(finish.entityType(), "Finish");
    EXPECT_EQ(finish.getX(), 2000);
    // Already off to the right before its first tick, where that tick would put it.
    EXPECT_EQ(finish.getSprite().getPosition(), sf::Vector2f(2000.f, 145.f));
    TestEntity player("Player");
    for (auto [px, x] : {std::pair{0, 2000.f}, {2000, 0.f}, {2500, -500.f}}) {
        SCOPED_TRACE(px);
        player.setX(px);
        finish.tick({&player, &finish});
        EXPECT_EQ(finish.getSprite().getPosition(), sf::Vector2f(x, 145.f));
        EXPECT_EQ(finish.getX(), 2000);
    }
}
