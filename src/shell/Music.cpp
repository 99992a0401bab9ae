#include "Music.hpp"

#include "ResourceNames.hpp"
#include "SoundCheck.hpp"

bool startMusic(sf::Music& music, bool soundDevice) {
    // Without an audio device SFML's streaming thread retries failing OpenAL calls for ever,
    // flooding stderr and keeping a core busy, so the game stays silent instead.
    if (!soundDevice || !openMusicChecked(music, resources::musicTrack))
        return false;
    music.setLoop(true);
    music.play();
    return true;
}
