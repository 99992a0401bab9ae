/*
 * Checks entity lookup by type, the shift from world to screen coordinates, and the offset of a
 * repeating strip. Lists hold plain pointers to entities on each test's stack, so results are
 * compared by address. World x is given at construction, while the sprite's position stays
 * separate until updateRelativePosition rewrites its x.
 */
#include "TestSupport.hpp"
#include "globals.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
// Counts how often the entity is asked for its type.
class CountingEntity : public TestEntity {
  public:
    using TestEntity::TestEntity;
    std::string entityType() const override {
        ++asked;
        return TestEntity::entityType();
    }
    // Mutable because entityType() is const yet has to count its own calls.
    mutable int asked = 0;
};
} // namespace

TEST(FindEntity, MissesGiveNullAndAnEmptyList) {
    TestEntity player("Player"), monster("Monster");
    const EntityList world{&player, &monster};
    // An empty list, an absent type, a wrong-case name and an empty name all miss: matching is
    // exact.
    const struct {
        const char* name;
        EntityList list;
    } cases[] = {{"Player", {}}, {"Ground", world}, {"player", world}, {"", world}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findEntity(c.name, c.list), nullptr);
        EXPECT_TRUE(findEntities(c.name, c.list).empty());
    }
}

TEST(FindEntity, FirstInListOrderAndStopsThere) {
    CountingEntity a("Monster"), finish("Finish"), b("Monster");
    EntityList list{&a, &finish, &b};
    EXPECT_EQ(findEntity("Monster", list), &a);
    // Still zero because the search ended at a; the next search passes a and finish but never
    // reaches b.
    EXPECT_EQ(finish.asked, 0);
    EXPECT_EQ(findEntity("Finish", list), &finish);
    EXPECT_EQ(b.asked, 0);
}

TEST(FindEntities, AllOfOneTypeInListOrderAskingEachOnce) {
    CountingEntity a("Monster"), finish("Finish"), b("Monster");
    EntityList list{&a, &finish, &b};
    EXPECT_EQ(findEntities("Monster", list), (EntityList{&a, &b}));
    EXPECT_EQ(a.asked + finish.asked + b.asked, 3);
    EXPECT_EQ(list, (EntityList{&a, &finish, &b})); // the caller's list is untouched

    TestEntity player("Player"), monster("Monster"), flag("Finish"), ground("Ground"),
        backdrop("Background");
    EXPECT_EQ(findEntities("Monster", {&player, &monster, &flag, &ground, &backdrop}),
              (EntityList{&monster}));
}

TEST(UpdateRelativePosition, ScreenXIsWorldXLessTheReference) {
    TestEntity thing("Finish", 1000);
    thing.spriteRef().setPosition(3.f, 145.f);
    // With world x 1000, reference 250 gives 750 and 1200 gives -200; the old sprite x of 3 is
    // discarded and y is kept.
    for (auto [reference, screenX] : {std::pair{250, 750.f}, {1200, -200.f}}) {
        thing.updateRelativePosition(reference);
        EXPECT_EQ(thing.getSprite().getPosition(), sf::Vector2f(screenX, 145.f));
    }
}

TEST(UpdateRelativePosition, WithAListTheReferenceIsThePlayer) {
    TestEntity player("Player", 640), thing("Monster", 1000);
    player.spriteRef().setPosition(50.f, 77.f);
    const EntityList list{&thing, &player};
    thing.updateRelativePosition(list);
    EXPECT_EQ(thing.getSprite().getPosition().x, 360.f);
    // The player is its own reference here, so 640 - 640 puts it at screen x 0.
    player.updateRelativePosition(list);
    EXPECT_EQ(player.getSprite().getPosition(), sf::Vector2f(0.f, 77.f));
}

TEST(GetSprite, IsACopy) {
    TestEntity thing("Monster");
    thing.spriteRef().setPosition(5.f, 6.f);
    // This moves only the returned temporary; a getSprite() returning a reference would fail the
    // check below.
    thing.getSprite().setPosition(100.f, 100.f);
    sf::Sprite copy = thing.getSprite();
    copy.move(1.f, 1.f);
    EXPECT_EQ(thing.getSprite().getPosition(), sf::Vector2f(5.f, 6.f));
}

TEST(StripOffset, RemainderTakesTheSignOfTheNegatedReference) {
    const struct {
        // Offset is the negated remainder: 1500 % 1024 = 476 gives -476, and -3 gives 3. Width 0
        // must yield 0 rather than divide, and INT32_MIN has no positive int counterpart, so
        // negating it before the remainder would overflow.
        int reference, width, offset;
    } cases[] = {{0, 64, 0},  {5, 64, -5},        {64, 64, 0}, {69, 64, -5},        {1000, 64, -40},
                 {-3, 64, 3}, {1500, 1024, -476}, {7, 0, 0},   {INT32_MIN, 1024, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reference << " by " << c.width);
        EXPECT_EQ(stripOffset(c.reference, c.width), c.offset);
    }
}
