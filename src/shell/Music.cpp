#include "Music.hpp"

#include "ResourceNames.hpp"
#include "SoundCheck.hpp"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// There, as a name in the folder: a dangling link or a pipe is there too, and cannot be played.
bool present(const char* track) {
    std::error_code error;
    return fs::symlink_status(track, error).type() != fs::file_type::not_found && !error;
}
} // namespace

std::optional<std::string> musicTrackFound() {
    if (present(resources::musicTrack))
        return resources::musicTrack;
    for (const char* track : resources::otherMusicTracks)
        if (present(track))
            return track;
    return std::nullopt;
}

std::string startMusic(sf::Music& music, bool soundDevice) {
    // Without an audio device SFML's streaming thread retries failing OpenAL calls for ever,
    // flooding stderr and keeping a core busy, so the game stays silent instead.
    const std::optional<std::string> track = musicTrackFound();
    if (!soundDevice || !track)
        return "";
    const std::string problem = openMusicChecked(music, *track);
    if (!problem.empty())
        return "the music " + *track + " cannot be played (" + problem + "); playing without it";
    music.setLoop(true);
    music.play();
    return "";
}
