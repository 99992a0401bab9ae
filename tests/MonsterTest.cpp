#include "Monster.hpp"
#include "AssetManager.hpp"
#include "Player.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// A Monster whose sprite a test may place, as the chase and the punch read it.
class ProbeMonster : public Monster {
  public:
    void place(float screenX, float y) { sprite.setPosition(screenX, y); }
};

// The hero never ticks here, so its bag stays where it was built: at (0, 0), 72 px square.
// The Player's world x is 0, so the Monster's placement puts its sprite at its own x.
class MonsterTest : public ::testing::Test {
  protected:
    MonsterTest() {
        addWorldPictures();
        player.emplace();
        monster.emplace();
        list = {&*player, &*monster};
    }
    std::optional<Player> player;
    std::optional<ProbeMonster> monster;
    EntityList list;
};

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

TEST_F(MonsterTest, IsBuiltWaitingAtWorldX1000) {
    EXPECT_EQ(monster->entityType(), "Monster");
    EXPECT_EQ(monster->getX(), 1000);
    EXPECT_EQ(monster->getHealth(), 5);
    EXPECT_EQ(monster->getSprite().getPosition(), sf::Vector2f(0.f, 300.f));
    EXPECT_EQ(monster->getSprite().getScale(), sf::Vector2f(0.5f, 0.5f));
    EXPECT_EQ(monster->getSprite().getTexture(), &AssetManager::getTexture("monster"));
}

TEST_F(MonsterTest, TheFirstStepChasesFromWhereItWasBuilt) {
    // From (0, 300) the bag at (0, 0) is in reach; only then is the sprite placed at x - 0.
    monster->tick(list);
    EXPECT_EQ(monster->getX(), 998);
    EXPECT_EQ(monster->getSprite().getPosition(), sf::Vector2f(998.f, 298.f));
    monster->tick(list); // now 998 px away: it waits
    EXPECT_EQ(monster->getX(), 998);
    EXPECT_EQ(monster->getSprite().getPosition(), sf::Vector2f(998.f, 298.f));
}

TEST_F(MonsterTest, ItChasesTheBagWhenLessThan500WholePixelsAway) {
    const struct {
        float screenX, y;
        int dx;
        float dy;
    } cases[] = {
        {-499.9f, 0.f, +2, 0.f},  // 499.9 truncates to 499: in reach; equal y: no vertical move
        {-500.f, 10.f, 0, 0.f},   // 500: out of reach, nothing moves
        {499.9f, 10.f, -2, -2.f}, // -499.9 truncates to -499: in reach, bag above
        {0.f, -10.f, -2, +2.f},   // equal x goes left; bag below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenX);
        monster->place(c.screenX, c.y);
        const int before = monster->getX();
        monster->tick(list);
        EXPECT_EQ(monster->getX(), before + c.dx);
        EXPECT_EQ(monster->getSprite().getPosition(),
                  sf::Vector2f(static_cast<float>(before + c.dx), c.y + c.dy));
    }
}

TEST_F(MonsterTest, ADeadMonsterShrinksToNothingAndStops) {
    for (int blow = 0; blow < 5; ++blow)
        monster->damage(1);
    EXPECT_EQ(monster->getHealth(), 0);
    monster->place(10.f, 10.f); // over the bag
    monster->tick(list);
    EXPECT_EQ(monster->getSprite().getScale(), sf::Vector2f(0.f, 0.f));
    sleepMs(1050);
    for (int t = 0; t < 5; ++t)
        monster->tick(list);
    EXPECT_EQ(monster->getX(), 1000);
    EXPECT_EQ(monster->getSprite().getPosition(), sf::Vector2f(10.f, 10.f));
    EXPECT_EQ(player->getLeakage(), 0.0);
}

TEST(MonsterHealth, DamageSubtractsWithoutBounds) {
    addPicture("monster", 200, 200);
    const struct {
        std::vector<int> blows;
        int health;
    } cases[] = {{{1, 1, 1, 1, 1}, 0}, {{7}, -2}, {{0}, 5}};
    for (const auto& c : cases) {
        Monster monster;
        for (int amount : c.blows)
            monster.damage(amount);
        EXPECT_EQ(monster.getHealth(), c.health);
    }
}

// The punch clock is the Monster's own: these wait for it in real time.
TEST_F(MonsterTest, ItPunchesTheBagAboutOnceASecondWhileTouching) {
    sleepMs(1050);
    monster->place(72.f, 0.f); // shares only the bag's right edge: no touch
    monster->tick(list);
    EXPECT_EQ(player->getLeakage(), 0.0);

    monster->place(40.f, 20.f); // overlaps; more than a second since it was built
    // The punch restarts the Monster's clock during this tick, so no more time can have passed
    // on that clock than since this moment, nor less than since the tick's end.
    using clock = std::chrono::steady_clock;
    auto beforePunch = clock::now();
    monster->tick(list);
    auto afterPunch = clock::now();
    EXPECT_DOUBLE_EQ(player->getLeakage(), 0.01);
    double leaked = 0.01;

    // Not yet a second since that punch: none. A busy machine may stretch the 0.8 s wait past a
    // second; then the round starts again from a punch, and a machine that stalls every round
    // fails the test rather than leaving the rule unchecked.
    bool checked = false;
    for (int round = 0; round < 10 && !checked; ++round) {
        monster->place(40.f, 20.f);
        sleepMs(800);
        if (clock::now() - beforePunch >= std::chrono::milliseconds(1000)) {
            std::this_thread::sleep_until(afterPunch + std::chrono::milliseconds(1050));
            monster->place(40.f, 20.f);
            beforePunch = clock::now();
            monster->tick(list); // well over a second: a punch
            afterPunch = clock::now();
            leaked += 0.01;
            EXPECT_DOUBLE_EQ(player->getLeakage(), leaked);
            continue;
        }
        monster->tick(list);
        EXPECT_DOUBLE_EQ(player->getLeakage(), leaked);
        checked = true;
    }
    EXPECT_TRUE(checked) << "the machine stalled in every round: the 0.8 s wait overran a second";

    monster->place(40.f, 20.f);
    sleepMs(300);
    monster->tick(list);
    EXPECT_DOUBLE_EQ(player->getLeakage(), leaked + 0.01); // 0.02 when nothing stalled
}

// The punch clock reads the time played: a pause (the world's clocks standing) is left out, so
// the first punch after going on comes no sooner than it would have without the pause. A busy
// machine may stretch the waits until a second has been played after all; such a round starts
// again from a fresh punch, and a machine that stalls every round fails the test rather than
// leaving the rule unchecked.
TEST_F(MonsterTest, APauseIsLeftOutOfThePunchClock) {
    using clock = std::chrono::steady_clock;
    bool checked = false;
    for (int round = 0; round < 10 && !checked; ++round) {
        sleepMs(1050); // over a second played since the last punch, or since it was built
        monster->place(40.f, 20.f);
        const double before = player->getLeakage();
        monster->tick(list);
        const auto punched = clock::now();
        ASSERT_DOUBLE_EQ(player->getLeakage(), before + 0.01);

        sleepMs(300);
        WorldClock::standStill();
        sleepMs(1200); // far more than a second of pause
        WorldClock::goOn();
        monster->place(40.f, 20.f);
        monster->tick(list);
        if (clock::now() - punched >= std::chrono::milliseconds(2500))
            continue; // stalled: a second may have been played
        EXPECT_DOUBLE_EQ(player->getLeakage(), before + 0.01) << "punched at once on going on";

        sleepMs(750); // 300 + 750 ms played since the punch
        monster->place(40.f, 20.f);
        monster->tick(list);
        EXPECT_DOUBLE_EQ(player->getLeakage(), before + 0.02);
        checked = true;
    }
    EXPECT_TRUE(checked) << "the machine stalled in every round: 1.5 s of waits overran 2.5 s";
}
