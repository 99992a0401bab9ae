/*
 * Checks what is told to the player when the world changes. Pairs of world states, built by
 * changing copies of one base state, go through eventsBetween, homingIn and wispNearness, and the
 * results are compared with tables of expected values. A second part reads two Markdown files
 * below projectRoot() and holds their tables against eventTable, humWords and the sound keys, so a
 * change to an event's words or sound needs the same change in the docs. The tests share no
 * mutable state and can run in any order.
 */
#include "WorldEvents.hpp"

#include "ResourceNames.hpp"
#include "SoundCues.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// So that a failed comparison names the events.
std::ostream& operator<<(std::ostream& out, const WorldEvents& events) {
    out << '{';
    // The index serves both as the enum's value and as the row in eventTable, so the printed names
    // are right only while the table keeps the enum's order.
    for (std::size_t i = 0; i < worldEventCount; ++i)
        if (events.has(static_cast<WorldEvent>(i)))
            out << ' ' << eventTable[i].name;
    return out << " }";
}

namespace {
// The hero standing on the ground part-way along, the Monster alive, some sand lost.
WorldState standing() {
    // The values leave room for a change in either direction: the hero can step left or right of
    // 100, the leakage is below 1.0, there is sand to lose, and a hit takes the health from 5 to 4
    // without killing. Fields not set here keep WorldState's defaults, on which the cases for
    // jumping, landing, attacking and the finish rely.
    WorldState state;
    state.heroX = 100;
    state.leakage = 0.01;
    state.leftSand = 900000;
    state.monsterHealth = 5;
    return state;
}

// Takes the state by value, so the change lands on a copy and the base state can serve many cases.
template <typename Change> WorldState changed(WorldState state, Change change) {
    change(state);
    return state;
}
} // namespace

TEST(EventsBetween, ReportWhatTheStepChangedAndNothingElse) {
    const float left = 355.f, right = 5.f; // the wobble's -5 and +5 degrees, as SFML keeps them
    const WorldState still = standing();
    const WorldState walkingLeftTilt = changed(still, [&](WorldState& s) { s.heroTilt = left; });
    // The counter goes down during a jump: 12 to 11 or 1 to 0 is a jump going on and reports
    // nothing, while a leap up to 19 from the standing state is a start.
    const WorldState rising = changed(still, [](WorldState& s) { s.jumpCounter = 12; });
    // At 0 the hero cannot go further left, so a walk that way changes the tilt but not the
    // position, and that must give no footfall.
    const WorldState atTheEdge = changed(still, [](WorldState& s) { s.heroX = 0; });
    const WorldState dying = changed(still, [](WorldState& s) { s.monsterHealth = 1; });
    const WorldState dead = changed(still, [](WorldState& s) { s.monsterHealth = 0; });
    const WorldState lastGrains = changed(still, [](WorldState& s) { s.leftSand = 1; });
    // An empty events list means the step must report nothing. The whole set is compared, so an
    // event too many fails a case just as a missing one does.
    const struct {
        const char* what;
        WorldState before, after;
        WorldEvents events;
    } cases[] = {
        {"standing still", still, still, {}},
        {"the first step of a walk turns the hero",
         still,
         changed(still,
                 [&](WorldState& s) {
                     // A footfall needs both a new position and a new tilt in the same step.
                     // Either alone is silent, as the cases of walking on between wobbles and of
                     // stopping show.
                     s.heroX = 105;
                     s.heroTilt = left;
                 }),
         {WorldEvent::Footfall}},
        {"walking on between two wobbles",
         walkingLeftTilt,
         changed(walkingLeftTilt, [](WorldState& s) { s.heroX = 105; }),
         {}},
        {"the next wobble",
         walkingLeftTilt,
         changed(walkingLeftTilt,
                 [&](WorldState& s) {
                     // The position moves from 100 to 105 while the tilt swings from 355 to 5
                     // degrees, so the change from one wobble to the other counts as well as the
                     // one from upright.
                     s.heroX = 105;
                     s.heroTilt = right;
                 }),
         {WorldEvent::Footfall}},
        {"walking back to the left",
         still,
         changed(still,
                 [&](WorldState& s) {
                     s.heroX = 95;
                     s.heroTilt = left;
                 }),
         {WorldEvent::Footfall}},
        {"walking in the air keeps the hero upright",
         still,
         changed(still, [](WorldState& s) { s.heroX = 105; }),
         {}},
        {"stopping sets the hero upright", walkingLeftTilt, still, {}},
        {"a walk against the left edge that moves nothing",
         atTheEdge,
         changed(atTheEdge, [&](WorldState& s) { s.heroTilt = left; }),
         {}},
        {"a jump starts",
         still,
         changed(still, [](WorldState& s) { s.jumpCounter = 19; }),
         {WorldEvent::Jump}},
        {"the jump key held while rising",
         rising,
         changed(rising, [](WorldState& s) { s.jumpCounter = 11; }),
         {}},
        {"the jump key held at the top of the jump",
         changed(still, [](WorldState& s) { s.jumpCounter = 1; }),
         still,
         {}},
        {"a jump with a first step",
         still,
         changed(still,
                 [&](WorldState& s) {
                     s.heroX = 105;
                     s.heroTilt = left;
                     s.jumpCounter = 19;
                 }),
         {WorldEvent::Footfall, WorldEvent::Jump}},
        {"the Monster punches the bag",
         still,
         changed(still, [](WorldState& s) { s.leakage = 0.02; }),
         {WorldEvent::Punch}},
        {"a punch on a bag that leaks all it can",
         changed(still, [](WorldState& s) { s.leakage = 1.0; }),
         changed(still, [](WorldState& s) { s.leakage = 1.0; }),
         {}},
        {"sand leaking out", still, changed(still, [](WorldState& s) { s.leftSand = 899820; }), {}},
        {"an attack hits",
         still,
         changed(still, [](WorldState& s) { s.monsterHealth = 4; }),
         {WorldEvent::Hit}},
        {"the last hit kills", dying, dead, {WorldEvent::Hit, WorldEvent::Death}},
        {"the dead Monster stays dead", dead, dead, {}},
        {"a punch and a hit in one step",
         still,
         changed(still,
                 [](WorldState& s) {
                     s.leakage = 0.02;
                     s.monsterHealth = 4;
                 }),
         {WorldEvent::Punch, WorldEvent::Hit}},
        {"the last grain runs out",
         lastGrains,
         changed(still, [](WorldState& s) { s.leftSand = 0; }),
         {WorldEvent::BagEmpty}},
        {"the empty bag stays empty",
         changed(still, [](WorldState& s) { s.leftSand = 0; }),
         changed(still, [](WorldState& s) { s.leftSand = 0; }),
         {}},
        {"the finish is reached",
         still,
         changed(still, [](WorldState& s) { s.finishReached = true; }),
         {WorldEvent::FinishReached}},
        {"the hero comes down on the ground",
         changed(still, [](WorldState& s) { s.heroInAir = true; }),
         still,
         {WorldEvent::Landing}},
        {"falling on",
         changed(still, [](WorldState& s) { s.heroInAir = true; }),
         changed(still, [](WorldState& s) { s.heroInAir = true; }),
         {}},
        {"leaving the ground is no landing",
         still,
         changed(still, [](WorldState& s) { s.heroInAir = true; }),
         {}},
        {"an attack starts",
         still,
         changed(still, [](WorldState& s) { s.heroAttacking = true; }),
         {WorldEvent::Attack}},
        {"an attack goes on",
         changed(still, [](WorldState& s) { s.heroAttacking = true; }),
         changed(still, [](WorldState& s) { s.heroAttacking = true; }),
         {}},
        {"an attack that hits at once is heard as the hit",
         still,
         changed(still,
                 [](WorldState& s) {
                     // The hit takes the place of the attack's start: with both in one step,
                     // Attack must be absent from the set.
                     s.heroAttacking = true;
                     s.monsterHealth = 4;
                 }),
         {WorldEvent::Hit}},
        {"and stays reached",
         changed(still, [](WorldState& s) { s.finishReached = true; }),
         changed(still, [](WorldState& s) { s.finishReached = true; }),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eventsBetween(c.before, c.after), c.events);
    }
}

TEST(WispHoming, OnlyALivingMonsterThatMovedHomesInAndItsNearnessFallsWithDistance) {
    WorldState still = standing();
    still.monsterX = 1000;
    const struct {
        const char* what;
        int movedTo, health;
        bool homing;
    } moves[] = {
        {"it moved towards the bag", 1002, 5, true},
        {"it moved back", 998, 5, true},
        {"it waited", 1000, 5, false},
        {"the hit that killed it", 1002, 0, false},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.what);
        WorldState after = still;
        after.monsterX = c.movedTo;
        after.monsterHealth = c.health;
        EXPECT_EQ(homingIn(still, after), c.homing);
    }

    // Middles apart by a 3-4-5 triangle of so many pixels.
    const struct {
        float apart, nearness;
    } distances[] = {{0.f, 1.f}, {250.f, 0.5f}, {500.f, 0.f}, {900.f, 0.f}};
    for (const auto& c : distances) {
        SCOPED_TRACE(c.apart);
        WorldState state = still;
        // The bag's middle is (130, 230). The Monster's 100 x 100 rectangle placed at (80, 180)
        // has the same middle, and the 0.6 and 0.8 shares then move it away by exactly c.apart.
        // For 250 the offset is (150, 200), which gives a nearness of 0.5; from 500 on it stays at
        // 0 and does not go negative.
        state.bagBounds = sf::FloatRect(100.f, 200.f, 60.f, 60.f);
        // A sprite takes its size from the texture rectangle, so no texture has to be loaded for
        // it to have a middle.
        state.monster.setTextureRect(sf::IntRect(0, 0, 100, 100));
        state.monster.setPosition(80.f + 0.6f * c.apart, 180.f + 0.8f * c.apart);
        EXPECT_NEAR(wispNearness(state), c.nearness, 1e-4);
    }
}

namespace {
// A file that cannot be opened gives no lines and no error here; the callers' expectations then
// fail on the missing content.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string trimmed(const std::string& text) {
    // Text of nothing but spaces has no first character to keep and is answered with an empty
    // string. Otherwise " a b " has its first at 1 and its last at 3, so 3 characters are kept.
    // Tabs are not stripped.
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of the README's table of what the player hears and sees, below its head.
std::vector<std::vector<std::string>> soundTableRows() {
    std::vector<std::vector<std::string>> rows;
    bool inTable = false;
    for (const std::string& line : fileLines(projectRoot() / "README.md")) {
        // The head must match to the character; with other spacing the table is not found and the
        // result is empty.
        if (line == "| you hear | you see | it means |") {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0)
            continue;
        // The first line after the head that does not start with a pipe, a blank one included,
        // ends the table, so later tables in the README are not read.
        if (line.rfind("|", 0) != 0)
            break;
        std::vector<std::string> cells;
        // Without its leading pipe, "| a | b | c |" splits into exactly three cells: getline
        // yields no empty cell after the closing pipe. A pipe inside a cell's text would split
        // that cell in two.
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');)
            cells.push_back(trimmed(cell));
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> cellsOf(const EventWords& words) {
    // The order is that of the README's columns, since rows are compared cell by cell.
    return {words.heard, words.seen, words.means};
}
} // namespace

// The docs say what the table says: the README's table of sounds holds the events' words in the
// table's order and the hum's among them, and the art's README names the file of every sound.
TEST(EventTable, TheDocsDescribeEveryEventAsTheTableDoes) {
    std::vector<std::vector<std::string>> rows = soundTableRows();
    ASSERT_FALSE(rows.empty()) << "no table headed | you hear | you see | it means | in README.md";
    // The hum's row may stand anywhere in the table. It is taken out once found, so that the
    // remaining rows line up with eventTable index by index.
    const auto hum = std::find(rows.begin(), rows.end(), cellsOf(humWords));
    EXPECT_NE(hum, rows.end()) << "the README has no row for the hum: | " << humWords.heard << " |";
    // Erasing the end iterator is undefined, and the expectation above does not stop the test when
    // the row is missing.
    if (hum != rows.end())
        rows.erase(hum);
    // Runs to the longer of the two lists, with an empty row standing in for the shorter, so both
    // an event without a row and a row without an event fail.
    for (std::size_t i = 0; i < std::max(rows.size(), worldEventCount); ++i) {
        SCOPED_TRACE(i < worldEventCount ? eventTable[i].name : "a row beyond the events");
        const std::vector<std::string> wanted =
            i < worldEventCount ? cellsOf(eventTable[i].words) : std::vector<std::string>{};
        const std::vector<std::string> found =
            i < rows.size() ? rows[i] : std::vector<std::string>{};
        EXPECT_EQ(found, wanted);
    }

    std::ostringstream art;
    for (const std::string& line : fileLines(projectRoot() / "art/README.md"))
        art << line << '\n';
    std::vector<std::string> keys{sounds::hum};
    for (const EventRow& row : eventTable)
        keys.push_back(row.sound.key);
    // The pipes and the folder are part of the search, so the file must fill a whole table cell; a
    // mention in running text or a longer name ending in the same key does not count.
    for (const std::string& key : keys)
        EXPECT_NE(art.str().find("| res/audio/sounds/" + key + ".wav |"), std::string::npos)
            << "art/README.md does not describe " << key << ".wav";
}
