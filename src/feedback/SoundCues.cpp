#include "SoundCues.hpp"

#include "AssetManager.hpp"

SoundCues::SoundCues(sf::Music& music, bool soundDevice) {
    // Without a device every OpenAL call would print a complaint on stderr, each time.
    if (!soundDevice)
        return;
    music.setVolume(musicVolume);
    voices.resize(voiceCount);
    startOrder.resize(voiceCount);
}

const char* soundKey(WorldEvent event) {
    switch (event) {
    case WorldEvent::Footfall:
        return "step";
    case WorldEvent::Jump:
        return "jump";
    case WorldEvent::Punch:
        return "punch";
    case WorldEvent::Blow:
        return "hit";
    case WorldEvent::Death:
        return "vanish";
    case WorldEvent::BagEmpty:
        return "empty";
    case WorldEvent::FinishReached:
        return "finish";
    }
    return "";
}

void SoundCues::play(const WorldEvents& events) {
    if (voices.empty() || events.none())
        return;
    for (std::size_t i = 0; i < worldEventCount; ++i) {
        const auto event = static_cast<WorldEvent>(i);
        if (events.has(event))
            start(soundKey(event), event);
    }
}

void SoundCues::start(const char* key, WorldEvent event) {
    // Looked up when needed: the catalogue is filled after the shell's members are made, and a
    // key it lacks is silence here, not the error a picture's would be.
    const auto found = AssetManager::sounds.find(key);
    if (found == AssetManager::sounds.end() || found->second.getSampleCount() == 0)
        return;
    sf::Sound& voice = freeVoice();
    voice.setBuffer(found->second);
    voice.play();
    ++played[static_cast<std::size_t>(event)];
}

void SoundCues::pause() {
    for (sf::Sound& voice : voices)
        if (voice.getStatus() == sf::Sound::Playing)
            voice.pause();
}

void SoundCues::resume() {
    for (sf::Sound& voice : voices)
        if (voice.getStatus() == sf::Sound::Paused)
            voice.play();
}

std::size_t SoundCues::voicesPlaying() const {
    std::size_t playing = 0;
    for (const sf::Sound& voice : voices)
        playing += voice.getStatus() == sf::Sound::Playing;
    return playing;
}

// A silent voice; with all of them busy, the one started longest ago.
sf::Sound& SoundCues::freeVoice() {
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].getStatus() != sf::Sound::Playing) {
            chosen = i;
            break;
        }
        if (startOrder[i] < startOrder[chosen])
            chosen = i;
    }
    startOrder[chosen] = ++starts;
    return voices[chosen];
}
