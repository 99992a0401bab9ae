#pragma once

#include "MusicStream.hpp"

#include <optional>
#include <string>

// The game's track: res/audio/music/level1.wav, or where that is missing the first there is of
// level1.ogg, .flac, .opus, .mp3 and .aiff, the extension in any case (level1.WAV is the WAV);
// none when there is none of them. A name in the folder counts, whatever it is: a dangling link
// or a pipe is the track too, and is refused in a line rather than passed over in silence.
std::optional<std::string> musicTrackFound();

// Opens the game's track and plays it in a loop. Returns what to tell the player: "" when it
// plays, when there is no track (the game is just silent) or no sound device; otherwise a line
// naming the track that is there and cannot be played, and why.
std::string startMusic(MusicStream& music, bool soundDevice);
