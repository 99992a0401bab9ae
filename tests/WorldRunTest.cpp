#include "Game.hpp"
#include "Monster.hpp"
#include "globals.hpp"

#include <gtest/gtest.h>

namespace {
KeyState held(bool right, bool attack) {
    KeyState keys;
    keys.right = right;
    keys.attack = attack;
    return keys;
}

// The real game with the project's own res/, played by a script: every frame is given a step
// clock past the gate and a game clock that runs 16 ms a frame. The Monster's punches and the
// sand's leaking follow their own real clocks, so parts of the run wait in real time.
class WorldRun : public ::testing::Test {
  protected:
    void step(KeyState keys = {}) {
        game.frame(sf::milliseconds(12), gameTime, [keys] { return keys; });
        gameTime += sf::milliseconds(16);
    }
    Player& player() { return game.getPlayer(); }

    Game game;
    sf::Time gameTime;
};
} // namespace

TEST_F(WorldRun, TheMonsterPunchesTheBagFiveBlowsKillItAndTheFinishIsReached) {
    auto* monster = dynamic_cast<Monster*>(findEntity("Monster", game.getEntities()));
    ASSERT_NE(monster, nullptr);
    for (int i = 0; i < 80; ++i)
        step(); // land on the ground
    while (player().getX() < 480)
        step(held(true, false)); // until the bag is in the Monster's reach

    const sf::Clock waited;
    while (player().getLeakage() < 0.015 && waited.getElapsedTime() < sf::seconds(10))
        step(); // two punches, a second apart
    EXPECT_DOUBLE_EQ(player().getLeakage(), 0.02) << "the Monster did not punch the bag twice";
    for (int i = 0; i < 20; ++i)
        step(); // a little more time for the sand to leak
    EXPECT_LT(player().getLeftSand(), 1000000);
    EXPECT_NE(std::string(game.getStatusText().getString()).find("Bag health: 98%"),
              std::string::npos)
        << std::string(game.getStatusText().getString());

    for (int i = 0; i < 50 && monster->getHealth() > 0; ++i)
        step(held(false, true));
    EXPECT_EQ(monster->getHealth(), 0);
    step();
    EXPECT_EQ(monster->getSprite().getScale(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(game.getEntities().size(), 5u); // still in the world, drawing nothing

    EXPECT_TRUE(game.getFinishBanner().getString().isEmpty());
    for (int i = 0; i < 1000 && !game.finishReached(); ++i)
        step(held(true, false));
    ASSERT_TRUE(game.finishReached());
    const int seconds = static_cast<int>((gameTime - sf::milliseconds(16)).asSeconds());
    const std::string banner = "You reached the finish in " + std::to_string(seconds) + " s";
    EXPECT_EQ(std::string(game.getFinishBanner().getString()), banner);
    for (int i = 0; i < 200; ++i)
        step(held(i < 100, false)); // on past it and back: the banner stays as it was
    EXPECT_EQ(std::string(game.getFinishBanner().getString()), banner);
}
