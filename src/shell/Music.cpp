#include "Music.hpp"

#include "ResourceNames.hpp"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names in the music's folder, as they are: links are not followed, so a dangling one is
// there too.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    return names;
}
} // namespace

std::optional<std::string> musicTrackFound() {
    std::vector<std::string> wanted{resources::musicTrack};
    for (const char* track : resources::otherMusicTracks)
        wanted.push_back(track);
    const fs::path folder = fs::path(wanted.front()).parent_path();
    const std::vector<std::string> names = namesIn(folder);
    for (const std::string& track : wanted) {
        const std::string name = fs::path(track).filename().string();
        std::optional<std::string> found;
        for (const std::string& there : names) {
            if (there == name)
                return track; // as named, before any other case of it
            // Of other cases, the first in byte order, whatever order the folder lists them in.
            if (lowerCase(there) == name && (!found || there < *found))
                found = there;
        }
        if (found)
            return (folder / *found).generic_string();
    }
    return std::nullopt;
}

std::string startMusic(MusicStream& music, bool soundDevice) {
    // Without an audio device SFML's streaming thread retries failing OpenAL calls for ever,
    // flooding stderr and keeping a core busy, so the game stays silent instead.
    const std::optional<std::string> track = musicTrackFound();
    if (!soundDevice || !track)
        return "";
    const std::string problem = music.open(*track);
    if (!problem.empty())
        return "the music " + *track + " cannot be played (" + problem + "); playing without it";
    music.setLoop(true);
    music.play();
    return "";
}
