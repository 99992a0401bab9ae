#pragma once

#include <string>

// Where the game's files are, under the folder it is started in, and the catalogue keys that the
// world and the shell look up: each written here once. tools/make-art.sh reads the picture keys
// from this file and checks that it renders every one.
namespace resources {
constexpr const char* folder = "res";
constexpr const char* picturesFolder = "res/textures";
constexpr const char* fontsFolder = "res/fonts";
constexpr const char* soundsFolder = "res/audio/sounds";
constexpr const char* musicTrack = "res/audio/music/level1.wav";
// Where level1.wav is missing, the track by another name, the first found of these.
constexpr const char* otherMusicTracks[] = {
    "res/audio/music/level1.ogg", "res/audio/music/level1.flac", "res/audio/music/level1.opus",
    "res/audio/music/level1.mp3", "res/audio/music/level1.aiff"};
// Outside res/textures, which is loaded whole as pictures.
constexpr const char* windowIcon = "res/icon.png";
} // namespace resources

namespace pictures {
constexpr const char* hero = "wendlock";
constexpr const char* heroJumping = "wendlock_jump";
constexpr const char* heroAttacking = "wendlock_attack";
// The bag as it leaks: "bag_0" full to "bag_10" at 100 % leaked, one stage per 10 %.
constexpr const char* bagPrefix = "bag_";
constexpr int bagStages = 11;
constexpr const char* groundTile = "ground_tile";
constexpr const char* background = "background";
constexpr const char* monster = "monster";
constexpr const char* finish = "finish";

inline std::string bag(int stage) {
    return bagPrefix + std::to_string(stage);
}
} // namespace pictures

// The wisp's hum, as res/audio/sounds names it; the events' sounds are named in their table
// (src/feedback/WorldEvents.hpp). tools/make-audio.py makes every one.
namespace sounds {
constexpr const char* hum = "hum";
} // namespace sounds

// The font of the status line and the banners.
constexpr const char* statusFontKey = "quicksand";
