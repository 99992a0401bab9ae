#pragma once

#include "Game.hpp"

// The keys a player holds at update step `step` of the benchmarks: the hero patrols world x
// 0 to 300 (60 steps right, 60 left), jumps twice a lap and swings every 10 steps. It never
// gets near enough to the monster to land a blow or to be noticed, so the world keeps the same
// work to do however many steps run: the monster alive and checking for a punch, a swing always
// in progress (the hero looks for the monster every step), the ground and backdrop scrolling.
// Without this the benchmark's world would drift into a cheaper state, the monster beaten or
// left behind, the longer it ran.
inline KeyState scriptedKeys(long step) {
    const long lap = step % 120;
    KeyState keys;
    keys.right = lap < 60;
    keys.left = lap >= 60;
    keys.jump = lap % 60 == 0 || lap % 60 == 30;
    keys.attack = lap % 10 == 0;
    return keys;
}

// The game clock at update step `step`, with every frame 12 ms apart so each one steps.
inline sf::Time scriptedTime(long step) {
    return sf::microseconds(sf::Int64{12000} * step);
}
