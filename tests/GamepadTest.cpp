/*
 * Checks how readings from game pads become the game's four key states, which stick and d-pad
 * movements count as walking, and when pulling out a pad matters. Pad readings are built by hand,
 * so no hardware is needed, and the resulting keys are compared as short strings. The table-driven
 * tests label each row with a trace, so a failure names its case. The last test instead walks one
 * object through a sequence in which each expectation depends on the calls before it.
 */
#include "Gamepad.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {
// Buttons are given by index and those left out stay unpressed, so pad(-50, 0, {0, 1, 2}) is a
// stick held left with three buttons down.
PadReading pad(float stickX, float dpadX, std::initializer_list<unsigned> buttons = {}) {
    PadReading reading;
    reading.stickX = stickX;
    reading.dpadX = dpadX;
    for (unsigned button : buttons)
        reading.buttons.set(button);
    return reading;
}

// Right, left, jump, attack as four letters, "-" for each not held.
std::string held(const KeyState& keys) {
    return std::string(keys.right ? "R" : "-") + (keys.left ? "L" : "-") + (keys.jump ? "J" : "-") +
           (keys.attack ? "A" : "-");
}
} // namespace

// The dead zone's edge belongs to the zone: 30 gives no key, 30.5 gives right. Opposite directions
// from stick and d-pad are both reported, as "RL--", rather than resolved here.
TEST(PadKeys, TheStickAndTheDpadWalkBeyondTheDeadZoneAndTheButtonsAct) {
    const struct {
        const char* what;
        std::vector<PadReading> pads;
        const char* keys;
    } cases[] = {
        {"no pad", {}, "----"},
        {"a pad at rest", {pad(0, 0)}, "----"},
        {"a stick drifting inside the dead zone", {pad(30, 0), pad(-30, 0)}, "----"},
        {"the stick just beyond it, right", {pad(30.5f, 0)}, "R---"},
        {"the stick just beyond it, left", {pad(-30.5f, 0)}, "-L--"},
        {"the stick pushed all the way", {pad(100, 0)}, "R---"},
        {"the d-pad right", {pad(0, 100)}, "R---"},
        {"the d-pad left", {pad(0, -100)}, "-L--"},
        {"stick and d-pad the same way", {pad(80, 100)}, "R---"},
        {"stick and d-pad apart: both held, which cancel out", {pad(80, -100)}, "RL--"},
        {"the south button jumps", {pad(0, 0, {padButton::south})}, "--J-"},
        {"the east button attacks", {pad(0, 0, {padButton::east})}, "---A"},
        {"the west button attacks", {pad(0, 0, {padButton::west})}, "---A"},
        {"north, the shoulders and Start do neither",
         {pad(0, 0, {3, 4, 5, 6, padButton::start})},
         "----"},
        {"everything at once", {pad(-50, 0, {0, 1, 2})}, "-LJA"},
        {"two pads: either pressing counts", {pad(0, 0, {padButton::south}), pad(60, 0)}, "R-J-"},
        {"the eighth pad too",
         {pad(0, 0), pad(0, 0), pad(0, 0), pad(0, 0), pad(0, 0), pad(0, 0), pad(0, 0),
          pad(0, -100, {padButton::west})},
         "-L-A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(held(padKeys(c.pads)), c.keys);
    }
}

TEST(PadKeys, EitherTheKeyboardOrThePadPressingCounts) {
    KeyState keyboard;
    keyboard.right = true;
    keyboard.jump = true;
    KeyState fromPad;
    fromPad.jump = true;
    fromPad.attack = true;
    // Each key is held if either source holds it: right comes from the keyboard alone, attack from
    // the pad alone, jump from both.
    EXPECT_EQ(held(eitherPressing(keyboard, fromPad)), "R-JA");
    EXPECT_EQ(held(eitherPressing(keyboard, KeyState{})), "R-J-");
    EXPECT_EQ(held(eitherPressing(KeyState{}, fromPad)), "--JA");
    EXPECT_EQ(held(eitherPressing(KeyState{}, padKeys({}))), "----");
}

// Same limit as for the keys, applied to a single axis: 31 and -31 walk, 30 does not. Vertical
// axes never do here, even at full deflection.
TEST(PadAxisWalks, OnlyTheStickAndTheDpadAcrossBeyondTheDeadZone) {
    const struct {
        sf::Joystick::Axis axis;
        float position;
        bool walks;
    } cases[] = {
        {sf::Joystick::X, 31.f, true},       {sf::Joystick::X, -31.f, true},
        {sf::Joystick::X, 30.f, false},      {sf::Joystick::PovX, 100.f, true},
        {sf::Joystick::PovX, 0.f, false},    {sf::Joystick::Y, 100.f, false},
        {sf::Joystick::PovY, -100.f, false}, {sf::Joystick::U, 100.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.position));
        EXPECT_EQ(padAxisWalks(c.axis, c.position), c.walks);
    }
}

TEST(Gamepads, OnlyPullingOutThePadInUseCounts) {
    Gamepads pads;
    EXPECT_FALSE(pads.anyPlugged());
    pads.pluggedIn(1);
    pads.pluggedIn(3);
    EXPECT_TRUE(pads.anyPlugged());
    EXPECT_FALSE(pads.pulledOut(1)); // never used
    pads.used(3);
    // Pad 1 was pulled out above, so it is plugged in again before use. Using it takes over from
    // pad 3, whose removal then returns false and still leaves one pad plugged.
    pads.pluggedIn(1);
    pads.used(1); // the last used is the one in use
    EXPECT_FALSE(pads.pulledOut(3));
    EXPECT_TRUE(pads.anyPlugged());
    EXPECT_TRUE(pads.pulledOut(1));
    EXPECT_FALSE(pads.anyPlugged());
    EXPECT_FALSE(pads.pulledOut(1));     // once
    pads.pluggedIn(sf::Joystick::Count); // not a pad SFML has: ignored
    EXPECT_FALSE(pads.anyPlugged());
}
