#pragma once

#include "Entity.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <iterator>

class Player;

// What the shell can read of the world between two update steps.
struct WorldState {
    int heroX = 0;
    float heroTilt = 0.f; // the walk's wobble, in degrees; upright in the air and standing
    int jumpCounter = 0;
    bool heroInAir = false;
    bool heroAttacking = false; // the attack picture shown
    sf::FloatRect bagBounds;
    double leakage = 0.0;
    int leftSand = 0;
    int monsterHealth = 0; // 0 without a Monster
    int monsterX = 0;      // in the world; it moves only while homing in on the bag
    sf::Sprite monster;    // its picture as last drawn, kept for its fading out
    bool finishReached = false;
};

WorldState readWorld(const Player& player, const EntityList& entities, bool finishReached);

// What one update step did that the player should hear or see, in the order of the table below.
enum class WorldEvent {
    Footfall,
    Jump,
    Landing,
    Punch,
    Attack, // an attack that has not hit (yet)
    Hit,
    Death,
    BagEmpty,
    FinishReached,
    Count, // no event: how many there are, so that the table follows the list
};
constexpr std::size_t worldEventCount = static_cast<std::size_t>(WorldEvent::Count);

// How an event is heard. The sound is the catalogue's key, its file's name in res/audio/sounds,
// made by tools/make-audio.py.
struct EventSound {
    const char* key;
    int importance; // which sound gives way when every voice is busy: the lower, the sooner
    int leastGapMilliseconds; // not started again sooner after its last start
    bool pitchVaries;         // started a little off its pitch each time, so repeats differ
    bool ducksMusic;          // the music and the hum make way under it for a moment
};

// An event's words in the README's table of what the player hears and sees.
struct EventWords {
    const char* heard;
    const char* seen;
    const char* means;
};

struct EventRow {
    WorldEvent event;
    const char* name;
    // Whether the step between the two readings made it: only what changed counts, so an event
    // is reported in the one step that made it.
    bool (*happened)(const WorldState& before, const WorldState& after);
    EventSound sound;
    EventWords words;
};

// The same sound again within this time is not started a second time.
constexpr int restackMilliseconds = 80;
// The quickest a walk turns the hero from one wobble to the next: 20 steps of 12 ms.
constexpr int footfallGapMilliseconds = 240;
// A held attack key starts an attack every 11 steps, 132 ms: the whoosh, 240 ms, would overlap
// itself into a hiss.
constexpr int whooshGapMilliseconds = 240;

// Every event: what makes it, how it sounds, what the docs say of it. A new cue is a row here, a
// sound maker in tools/make-audio.py, its case in WorldEventsTest and its line in the README.
constexpr EventRow eventTable[] = {
    {WorldEvent::Footfall,
     "Footfall",
     // The walk turns the hero at every wobble and sets him upright when he stops or is in the
     // air, so a new tilt is a footfall on the ground. A walk that moves nothing is no step.
     [](const WorldState& b, const WorldState& a) {
         return a.heroTilt != b.heroTilt && a.heroTilt != 0.f && a.heroX != b.heroX;
     },
     {"step", 0, footfallGapMilliseconds, true, false},
     {"a soft footfall", "Wendlock's wobble",
      "a step on the ground (none in the air), at most one a wobble"}},
    {WorldEvent::Jump,
     "Jump",
     // The counter only ever counts down, except when a jump starts.
     [](const WorldState& b, const WorldState& a) { return a.jumpCounter > b.jumpCounter; },
     {"jump", 2, restackMilliseconds, false, false},
     {"a rising whoop", "", "a jump starts"}},
    {WorldEvent::Landing,
     "Landing",
     [](const WorldState& b, const WorldState& a) { return b.heroInAir && !a.heroInAir; },
     {"land", 1, restackMilliseconds, false, false},
     {"a thud and a crunch of heather", "", "he lands from a jump (or from the start's drop)"}},
    {WorldEvent::Punch,
     "Punch",
     [](const WorldState& b, const WorldState& a) { return a.leakage > b.leakage; },
     {"punch", 5, restackMilliseconds, true, true},
     {"a thump with a slap and hissing sand", "the bag flashes red",
      "the wisp punched the bag: it leaks faster now"}},
    {WorldEvent::Attack,
     "Attack",
     // An attack that hits in its first step is heard as the hit alone.
     [](const WorldState& b, const WorldState& a) {
         return !b.heroAttacking && a.heroAttacking && a.monsterHealth >= b.monsterHealth;
     },
     {"attack", 1, whooshGapMilliseconds, false, false},
     {"a whoosh", "Wendlock swings his staff", "an attack that has not hit (yet)"}},
    {WorldEvent::Hit,
     "Hit",
     [](const WorldState& b, const WorldState& a) { return a.monsterHealth < b.monsterHealth; },
     {"hit", 3, restackMilliseconds, true, false},
     {"a crack", "the wisp lights up, Wendlock's staff held out a moment",
      "your attack hit; five hits kill it"}},
    {WorldEvent::Death,
     "Death",
     [](const WorldState& b, const WorldState& a) {
         return b.monsterHealth > 0 && a.monsterHealth <= 0;
     },
     {"vanish", 4, restackMilliseconds, false, true},
     {"an airy whistle falling away", "the wisp shrinks and fades",
      "it is dead and punches no more"}},
    {WorldEvent::BagEmpty,
     "BagEmpty",
     [](const WorldState& b, const WorldState& a) { return b.leftSand > 0 && a.leftSand <= 0; },
     {"empty", 4, restackMilliseconds, false, true},
     {"a tearing rip and two low falling notes", "a banner \"The bag is empty\"",
      "the sand is gone"}},
    {WorldEvent::FinishReached,
     "FinishReached",
     [](const WorldState& b, const WorldState& a) { return !b.finishReached && a.finishReached; },
     {"finish", 4, restackMilliseconds, false, true},
     {"three rising bells",
      "a banner with your time (and any other banner with it) above the cairn while it would "
      "cover it, sliding back once the cairn is behind",
      "you reached the finish"}},
};

constexpr const EventRow& rowOf(WorldEvent event) {
    return eventTable[static_cast<std::size_t>(event)];
}

namespace eventTableCheck {
constexpr bool inOrder() {
    for (std::size_t i = 0; i < std::size(eventTable); ++i)
        if (eventTable[i].event != static_cast<WorldEvent>(i))
            return false;
    return true;
}
static_assert(std::size(eventTable) == worldEventCount && inOrder(),
              "one row of eventTable for each WorldEvent, in its order");
} // namespace eventTableCheck

// The events of one step, each at most once.
class WorldEvents {
  public:
    WorldEvents() = default;
    WorldEvents(std::initializer_list<WorldEvent> events);

    void add(WorldEvent event) { bits.set(static_cast<std::size_t>(event)); }
    bool has(WorldEvent event) const { return bits.test(static_cast<std::size_t>(event)); }
    bool none() const { return bits.none(); }
    bool operator==(const WorldEvents& other) const { return bits == other.bits; }

  private:
    std::bitset<worldEventCount> bits;
};

// The events the table's rows find between the two readings.
WorldEvents eventsBetween(const WorldState& before, const WorldState& after);

// Whether the Monster moved towards the bag in the step between the two readings.
bool homingIn(const WorldState& before, const WorldState& after);
// How near the Monster is to the bag, from 0 at the edge of its reach (or beyond) to 1 with
// their middles together.
float wispNearness(const WorldState& state);
// Whether the Monster touches the bag, where it punches.
bool wispAtBag(const WorldState& state);
