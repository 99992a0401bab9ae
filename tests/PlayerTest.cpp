#include "Player.hpp"
#include "AssetManager.hpp"
#include "Finish.hpp"
#include "Game.hpp"
#include "Ground.hpp"
#include "Monster.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace {
// The ground line with a 192 px tile: the strip's top at 658, plus 37.
constexpr float groundLine = 695.f;

const sf::Texture* picture(const char* key) {
    return &AssetManager::getTexture(key);
}

float bottom(const Player& player) {
    const sf::Sprite hero = player.getSprite();
    return hero.getPosition().y + hero.getGlobalBounds().height;
}

// A hero in a world with a real Ground, Monster and Finish. Only the Player ticks, unless a
// test says otherwise, so the Monster stays where it was built: (0, 300), 100 px square.
class PlayerTest : public ::testing::Test {
  protected:
    PlayerTest() {
        addWorldPictures();
        ground.emplace();
        monster.emplace();
        finish.emplace();
        player.emplace(&finishFlag);
        list = {&*player, &*monster, &*finish, &*ground};
        ground->tick(list); // the strip in place: ground line at 695
    }

    void tick(int times = 1) {
        for (int i = 0; i < times; ++i)
            player->tick(list);
    }
    // Falls from where it was built until it stands.
    void land() {
        for (int i = 0; i < 200 && player->inAir(ground->getSprite()); ++i)
            tick();
        tick();
    }
    void walk(Player::MoveDirection direction, int times) {
        for (int i = 0; i < times; ++i) {
            player->move(direction);
            tick();
        }
    }

    bool finishFlag = false;
    std::optional<Ground> ground;
    std::optional<Monster> monster;
    std::optional<Finish> finish;
    std::optional<Player> player;
    EntityList list;
};
} // namespace

TEST_F(PlayerTest, ANewHeroFallsOntoTheGroundLineAndStops) {
    EXPECT_EQ(player->entityType(), "Player");
    EXPECT_EQ(player->getSprite().getPosition(), sf::Vector2f(50.f, 100.f));
    EXPECT_EQ(player->getSprite().getTexture(), picture("wendlock"));
    float y = 100.f;
    int ticks = 0;
    while (bottom(*player) < groundLine) {
        ASSERT_LT(++ticks, 100);
        tick();
        y += 5.5f;
        EXPECT_FLOAT_EQ(player->getSprite().getPosition().y, y);
        EXPECT_EQ(player->getSprite().getTexture(), picture("wendlock_jump"));
    }
    EXPECT_GE(bottom(*player), groundLine);
    EXPECT_LT(bottom(*player), groundLine + 5.5f);
    tick(5);
    EXPECT_FLOAT_EQ(player->getSprite().getPosition().y, y);
    EXPECT_EQ(player->getSprite().getTexture(), picture("wendlock"));
    EXPECT_EQ(player->getX(), 0);
}

TEST_F(PlayerTest, AJumpRises130PixelsIn20TicksThenFalls) {
    land();
    const float start = player->getSprite().getPosition().y;
    player->jump(list);
    player->jump(list); // twice on the ground is still one jump of 20
    tick(10);
    player->jump(list); // in the air: ignored
    tick(10);
    EXPECT_FLOAT_EQ(player->getSprite().getPosition().y, start - 130.f);
    EXPECT_EQ(player->getSprite().getTexture(), picture("wendlock_jump"));
    tick();
    EXPECT_FLOAT_EQ(player->getSprite().getPosition().y, start - 130.f + 5.5f);
    land();
    EXPECT_EQ(player->getSprite().getTexture(), picture("wendlock"));
}

TEST_F(PlayerTest, AMissedAttackShowsTheAttackPictureForNineTicks) {
    land(); // standing, the hero's box is below the Monster's
    player->attack();
    for (int t = 1; t <= 10; ++t) {
        SCOPED_TRACE(t);
        if (t == 5)
            player->attack(); // under way: ignored
        tick();
        EXPECT_EQ(player->getSprite().getTexture(),
                  t < 10 ? picture("wendlock_attack") : picture("wendlock"));
    }
    EXPECT_EQ(monster->getHealth(), 5);
}

TEST_F(PlayerTest, AnAttackThatLandsHitsOnceAndEndsAtOnce) {
    // The hero, just built at (50, 100), overlaps the Monster at (0, 300).
    player->attack();
    tick();
    EXPECT_EQ(monster->getHealth(), 4);
    EXPECT_EQ(player->getSprite().getTexture(), picture("wendlock_jump"));
    tick(5); // still overlapping, but that attack is over
    EXPECT_EQ(monster->getHealth(), 4);
    player->attack(); // a new attack starts at once
    tick();
    EXPECT_EQ(monster->getHealth(), 3);
}

TEST_F(PlayerTest, WalkingCommandsAreCarriedOutOnceEach) {
    land();
    walk(Player::Left, 1);
    EXPECT_EQ(player->getX(), 0); // never below 0
    walk(Player::Right, 3);
    EXPECT_EQ(player->getX(), 15);
    player->move(Player::Right);
    player->move(Player::Left); // the last command counts
    tick();
    EXPECT_EQ(player->getX(), 10);
    tick(); // no command: no walk, upright
    EXPECT_EQ(player->getX(), 10);
    EXPECT_EQ(player->getSprite().getRotation(), 0.f);
    EXPECT_EQ(player->getBagSprite().getRotation(), 0.f);
}

TEST_F(PlayerTest, TheWobbleRocksEvery20WalkingTicks) {
    land();
    for (int walked = 0; walked <= 100; ++walked) {
        SCOPED_TRACE(walked);
        walk(Player::Right, 1);
        const float expected = (walked / 20) % 2 == 0 ? 355.f : 5.f; // -5 or +5 degrees
        EXPECT_FLOAT_EQ(player->getSprite().getRotation(), expected);
        EXPECT_FLOAT_EQ(player->getBagSprite().getRotation(), expected);
    }
    tick(); // stopping resets the phase: the next walk starts at -5 again
    EXPECT_EQ(player->getSprite().getRotation(), 0.f);
    walk(Player::Right, 1);
    EXPECT_FLOAT_EQ(player->getSprite().getRotation(), 355.f);
}

TEST_F(PlayerTest, WalkingInTheAirMovesButStaysUpright) {
    land();
    player->jump(list);
    tick(); // the jump's first tick starts on the ground
    for (int t = 0; t < 30; ++t) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(player->inAir(ground->getSprite()));
        walk(Player::Right, 1);
        EXPECT_EQ(player->getSprite().getRotation(), 0.f);
        EXPECT_EQ(player->getBagSprite().getRotation(), 0.f);
    }
    EXPECT_EQ(player->getX(), 150);
}

TEST_F(PlayerTest, TheFinishFlagIsSetOnTheFirstTouchAndNeverCleared) {
    tickEntities(list); // a fresh world's first step, with a finish picture far wider than 50 px
    EXPECT_FALSE(finishFlag);

    TestEntity reference("Player", 2000);
    finish->tick({&reference}); // the finish now stands at screen x 0, over the hero
    tick();
    EXPECT_TRUE(finishFlag);
    reference.setX(0);
    finish->tick({&reference}); // and far away again
    tick();
    EXPECT_TRUE(finishFlag);

    Player flagless; // a hero without a flag touches the finish safely
    reference.setX(2000);
    finish->tick({&reference});
    flagless.tick({&flagless, &*finish, &*ground});
    EXPECT_EQ(flagless.getX(), 0);
}

TEST_F(PlayerTest, TheBagIsCarried150PixelsDownAndTurnsWithTheHero) {
    EXPECT_EQ(player->getBagSprite().getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(player->getBagSprite().getTexture(), picture("bag_0"));
    EXPECT_EQ(player->getBagSprite().getScale(), sf::Vector2f(0.3f, 0.3f));
    for (int t = 0; t < 80; ++t) {
        if (t > 60)
            player->move(Player::Right);
        tick();
        const sf::Vector2f hero = player->getSprite().getPosition();
        ASSERT_EQ(player->getBagSprite().getPosition(),
                  sf::Vector2f(hero.x - 12.f, hero.y + 150.f));
        ASSERT_EQ(player->getBagSprite().getRotation(), player->getSprite().getRotation());
    }
}

TEST_F(PlayerTest, TheBagPictureShowsTheLeakageInTenths) {
    const struct {
        double leakage;
        const char* key;
    } cases[] = {{0.0, "bag_0"},  {0.005, "bag_0"}, {0.01, "bag_0"}, {0.1, "bag_1"},
                 {0.55, "bag_5"}, {0.99, "bag_9"},  {1.0, "bag_10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leakage);
        Player hero;
        hero.punchBag(c.leakage);
        hero.tick({&hero, &*ground, &*finish});
        EXPECT_EQ(hero.getBagSprite().getTexture(), picture(c.key));
        EXPECT_EQ(hero.getBagSprite().getTextureRect(), sf::IntRect(0, 0, 240, 240));
    }
}

TEST_F(PlayerTest, PunchesAddUpToAtMostOne) {
    for (int i = 0; i < 100; ++i)
        player->punchBag(0.01);
    EXPECT_EQ(player->getLeakage(), 1.0);
    tick();
    EXPECT_EQ(player->getBagSprite().getTexture(), picture("bag_10"));
    player->punchBag(0.01);
    EXPECT_EQ(player->getLeakage(), 1.0);
}

TEST(SandLoss, EachLossTakesLeakageOver50OfTheSandTruncated) {
    const struct {
        int sand;
        double leakage;
        int after;
    } cases[] = {{1000000, 0.0, 1000000},
                 {1000000, 0.01, 999800},
                 {1000000, 1.0, 980000},
                 {10, 0.01, 9},
                 {1, 0.01, 0},
                 {0, 1.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sand << " at " << c.leakage);
        EXPECT_EQ(sandAfterLoss(c.sand, c.leakage), c.after);
    }
}

TEST_F(PlayerTest, SandLeaksOnlyOnceTheSandClockShowsMoreThan10Ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    tick();
    EXPECT_EQ(player->getLeftSand(), 1000000); // an intact bag keeps its sand
    player->punchBag(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    tick();
    EXPECT_EQ(player->getLeftSand(), 999800);
}

TEST_F(PlayerTest, TheSandClockStandsInAPause) {
    player->punchBag(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    tick();
    ASSERT_EQ(player->getLeftSand(), 999800);
    WorldClock::standStill();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    tick();
    EXPECT_EQ(player->getLeftSand(), 999800); // 30 ms, all of them paused
    WorldClock::goOn();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    tick();
    EXPECT_LT(player->getLeftSand(), 999800);
}

// The gate's both sides: a tick within 10 ms of the last loss loses nothing, one 13 ms after it
// loses. Each round is timed from outside the hero's clock; a round that a busy machine stretched
// past what it shows is run again, and none in time is a failure, not a skip.
TEST_F(PlayerTest, TheSandClockGatesLossesAt10MsFromTheLastOne) {
    using namespace std::chrono;
    using outside = steady_clock;
    const auto ms = [](outside::duration span) {
        return duration<double, std::milli>(span).count();
    };
    player->punchBag(0.01);
    bool inTime = false;
    for (int round = 0; round < 20 && !inTime; ++round) {
        std::this_thread::sleep_for(milliseconds(12));
        const outside::time_point beforeLoss = outside::now();
        std::int32_t sand = player->getLeftSand();
        tick(); // 12 ms or more since the last loss
        const outside::time_point afterLoss = outside::now();
        ASSERT_LT(player->getLeftSand(), sand);
        sand = player->getLeftSand();
        tick();
        if (ms(outside::now() - beforeLoss) > 9.0)
            continue; // stalled: the hero's clock may have passed 10 ms
        EXPECT_EQ(player->getLeftSand(), sand) << "lost sand within 10 ms of the last loss";
        std::this_thread::sleep_until(afterLoss + milliseconds(13));
        tick();
        EXPECT_LT(player->getLeftSand(), sand) << "kept its sand 13 ms after the last loss";
        inTime = ms(outside::now() - beforeLoss) < 19.0; // under twice the gate
    }
    EXPECT_TRUE(inTime) << "the machine stalled in every round; the gate went unchecked";
}
