#include "SoundCues.hpp"

#include "AssetManager.hpp"
#include "ResourceNames.hpp"

#include <algorithm>
#include <cmath>

namespace {
// The mix is judged in slices of this length, and this far ahead of each step: further than
// the longest wait between two steps on a busy machine.
constexpr int sliceMilliseconds = 5;
constexpr int lookAheadMilliseconds = 60;
// What the mix may reach over the loudest single sound: half a decibel.
constexpr float peakAllowance = 1.06f;
// After a peak the mix comes back by at most a decibel a step.
constexpr float mixRecovery = 1.12f;
// The music dips at once under an effect (OpenAL eases a change of volume over a few ms), stays
// down briefly and comes back gently.
constexpr int duckHoldMilliseconds = 60;
constexpr float duckRisePerSecond = 90.f;
// The hum comes in and goes out over about ten steps; a far wisp is faint.
constexpr float humFadePerStep = 0.1f;
constexpr float farthestHum = 0.33f; // of the loudest, at the edge of the wisp's reach: -9.6 dB
constexpr float lowestHumPitch = 0.85f, highestHumPitch = 1.15f;

const sf::SoundBuffer* soundOf(const char* key) {
    // Looked up when needed: the catalogue is filled after the shell's members are made, and a
    // key it lacks is silence here, not the error a picture's would be.
    const auto found = AssetManager::sounds.find(key);
    if (found == AssetManager::sounds.end() || found->second.getSampleCount() == 0)
        return nullptr;
    return &found->second;
}

std::vector<float> slicePeaks(const sf::SoundBuffer& sound) {
    const std::size_t channels = std::max(1u, sound.getChannelCount());
    const std::size_t frames = static_cast<std::size_t>(sound.getSampleCount()) / channels;
    const std::size_t slice =
        std::max<std::size_t>(1, sound.getSampleRate() * sliceMilliseconds / 1000);
    std::vector<float> peaks((frames + slice - 1) / slice, 0.f);
    const sf::Int16* samples = sound.getSamples();
    for (std::size_t i = 0; i < frames * channels; ++i) {
        float& peak = peaks[i / channels / slice];
        peak = std::max(peak, std::abs(static_cast<float>(samples[i])) / 32768.f);
    }
    return peaks;
}

// The loudest a sound gets from where it is now to a little ahead.
float peakAhead(const sf::Sound& sound, const std::vector<float>& peaks) {
    const auto first = static_cast<std::size_t>(
        std::max(0, sound.getPlayingOffset().asMilliseconds() / sliceMilliseconds));
    const std::size_t last =
        std::min(peaks.size(), first + lookAheadMilliseconds / sliceMilliseconds + 1);
    float loudest = 0.f;
    for (std::size_t i = first; i < last; ++i)
        loudest = std::max(loudest, peaks[i]);
    return loudest;
}

bool sounding(const sf::Sound& sound) {
    return sound.getStatus() == sf::Sound::Playing;
}
} // namespace

SoundCues::SoundCues(sf::SoundStream& music, bool soundDevice, unsigned seed)
    : music(music), pitchChance(seed) {
    pitches.fill(1.f);
    // Without a device every OpenAL call would print a complaint on stderr, each time.
    if (!soundDevice)
        return;
    music.setVolume(musicVolume);
    voices.resize(voiceCount);
}

const char* soundKey(WorldEvent event) {
    switch (event) {
    case WorldEvent::Footfall:
        return sounds::footfall;
    case WorldEvent::Jump:
        return sounds::jump;
    case WorldEvent::Punch:
        return sounds::punch;
    case WorldEvent::Blow:
        return sounds::blow;
    case WorldEvent::Death:
        return sounds::death;
    case WorldEvent::BagEmpty:
        return sounds::bagEmpty;
    case WorldEvent::FinishReached:
        return sounds::finish;
    case WorldEvent::Landing:
        return sounds::landing;
    case WorldEvent::Swing:
        return sounds::swing;
    case WorldEvent::Count:
        break;
    }
    return "";
}

int restartGapMilliseconds(WorldEvent event) {
    switch (event) {
    case WorldEvent::Footfall:
        return footfallGapMilliseconds;
    case WorldEvent::Swing:
        return whooshGapMilliseconds;
    default:
        return restackMilliseconds;
    }
}

int importance(WorldEvent event) {
    switch (event) {
    case WorldEvent::Footfall:
        return 0;
    case WorldEvent::Landing:
    case WorldEvent::Swing:
        return 1;
    case WorldEvent::Jump:
        return 2;
    case WorldEvent::Blow:
        return 3;
    case WorldEvent::Death:
    case WorldEvent::BagEmpty:
    case WorldEvent::FinishReached:
        return 4;
    case WorldEvent::Punch:
        return 5;
    case WorldEvent::Count:
        break;
    }
    return 0;
}

void SoundCues::play(const WorldEvents& events, const WorldState& before, const WorldState& after,
                     sf::Time now) {
    if (voices.empty())
        return;
    startEach(events, now);
    followWisp(before, after);
    keepMixUnderPeak();
    duckMusic(now);
}

void SoundCues::play(const WorldEvents& events) {
    if (voices.empty())
        return;
    const sf::Time now = ownClock.getElapsedTime();
    startEach(events, now);
    keepMixUnderPeak();
    duckMusic(now);
}

void SoundCues::startEach(const WorldEvents& events, sf::Time now) {
    for (std::size_t i = 0; i < worldEventCount; ++i) {
        const auto event = static_cast<WorldEvent>(i);
        if (events.has(event))
            start(event, now);
    }
}

void SoundCues::start(WorldEvent event, sf::Time now) {
    const sf::SoundBuffer* sound = soundOf(soundKey(event));
    if (!sound)
        return;
    const auto index = static_cast<std::size_t>(event);
    // A footfall a tap of the key, or a blow every step of a flurry, would pile up into a roar.
    if (startedAt[index] && now >= *startedAt[index] &&
        (now - *startedAt[index]).asMilliseconds() < restartGapMilliseconds(event))
        return;
    Voice* voice = freeVoice(importance(event));
    if (!voice)
        return;
    if (peaks.empty())
        learnPeaks();
    voice->sound.setBuffer(*sound);
    voice->sound.setPitch(pitchFor(event));
    voice->sound.setVolume(100.f * mixGain);
    voice->sound.play();
    voice->importance = importance(event);
    voice->startOrder = ++starts;
    startedAt[index] = now;
    lastEffectAt = now;
    pitches[index] = voice->sound.getPitch();
    ++played[index];
}

// Once the catalogue is filled: how loud each cue's sound gets, slice by slice, and the loudest
// of them all, which the mix is kept under.
void SoundCues::learnPeaks() {
    for (std::size_t i = 0; i < worldEventCount; ++i)
        if (const sf::SoundBuffer* sound = soundOf(soundKey(static_cast<WorldEvent>(i)))) {
            const std::vector<float>& slices = peaks[sound] = slicePeaks(*sound);
            loudestPeak = std::max(loudestPeak, *std::max_element(slices.begin(), slices.end()));
        }
    if (const sf::SoundBuffer* sound = soundOf(sounds::hum))
        peaks[sound] = slicePeaks(*sound);
}

float SoundCues::pitchFor(WorldEvent event) {
    if (event != WorldEvent::Footfall && event != WorldEvent::Punch && event != WorldEvent::Blow)
        return 1.f;
    std::uniform_real_distribution<float> spread(1.f - pitchSpread, 1.f + pitchSpread);
    return spread(pitchChance);
}

// The hum as well: it loops on by itself, outside the voices.
void SoundCues::pause() {
    for (Voice& voice : voices)
        if (voice.sound.getStatus() == sf::Sound::Playing)
            voice.sound.pause();
    if (hum && hum->getStatus() == sf::Sound::Playing)
        hum->pause();
}

void SoundCues::resume() {
    for (Voice& voice : voices)
        if (voice.sound.getStatus() == sf::Sound::Paused)
            voice.sound.play();
    if (hum && hum->getStatus() == sf::Sound::Paused)
        hum->play();
}

std::size_t SoundCues::voicesPlaying() const {
    return static_cast<std::size_t>(std::count_if(
        voices.begin(), voices.end(), [](const Voice& voice) { return sounding(voice.sound); }));
}

// A silent voice; with all of them busy, the least important sound started longest ago, if it
// matters no more than the new one and is not a punch. Otherwise none: the new sound is dropped.
SoundCues::Voice* SoundCues::freeVoice(int wanted) {
    Voice* chosen = nullptr;
    for (Voice& voice : voices) {
        if (!sounding(voice.sound))
            return &voice;
        if (!chosen || voice.importance < chosen->importance ||
            (voice.importance == chosen->importance && voice.startOrder < chosen->startOrder))
            chosen = &voice;
    }
    if (!chosen || chosen->importance > wanted ||
        chosen->importance == importance(WorldEvent::Punch))
        return nullptr;
    chosen->sound.stop();
    ++cutShort;
    return chosen;
}

// Louder and higher as the wisp nears the bag while it homes in; it fades when the wisp stops
// or dies.
void SoundCues::followWisp(const WorldState& before, const WorldState& after) {
    if (!hum) {
        const sf::SoundBuffer* sound = soundOf(sounds::hum);
        if (!sound)
            return;
        if (peaks.empty())
            learnPeaks();
        hum.emplace(*sound);
        hum->setLoop(true);
    }
    const float nearness = wispNearness(after);
    // Rising evenly in loudness as heard, in decibels, from the edge of the wisp's reach.
    const float wanted = homingIn(before, after) ? std::pow(farthestHum, 1.f - nearness) : 0.f;
    humLevel = wanted > humLevel ? std::min(wanted, humLevel + humFadePerStep)
                                 : std::max(wanted, humLevel - humFadePerStep);
    if (humLevel <= 0.f) {
        if (sounding(*hum))
            hum->stop();
        return;
    }
    hum->setPitch(lowestHumPitch + (highestHumPitch - lowestHumPitch) * nearness);
    hum->setVolume(loudestHumVolume * humLevel * mixGain);
    if (!sounding(*hum))
        hum->play();
}

float SoundCues::humVolume() const {
    return hum && sounding(*hum) ? hum->getVolume() : 0.f;
}

// Sounds that meet would add up to more than any of them alone: all are turned down together,
// for as long as they meet, so that what they reach stays at the loudest single sound's peak.
void SoundCues::keepMixUnderPeak() {
    if (loudestPeak <= 0.f)
        return;
    auto reachOf = [this](const sf::Sound& sound) {
        const auto known = peaks.find(sound.getBuffer());
        return known == peaks.end() || !sounding(sound) ? 0.f : peakAhead(sound, known->second);
    };
    float reach = 0.f;
    for (const Voice& voice : voices)
        reach += reachOf(voice.sound);
    if (hum)
        reach += reachOf(*hum) * loudestHumVolume * humLevel / 100.f;
    const float needed = reach > 0.f ? std::min(1.f, loudestPeak * peakAllowance / reach) : 1.f;
    const float previous = mixGain;
    mixGain = std::min(needed, std::min(1.f, mixGain * mixRecovery));
    if (mixGain == previous)
        return; // each voice was started at it
    for (Voice& voice : voices)
        if (sounding(voice.sound))
            voice.sound.setVolume(100.f * mixGain);
    if (hum && sounding(*hum))
        hum->setVolume(loudestHumVolume * humLevel * mixGain);
}

// Footfalls are soft and the music has loud passages: it makes room for every effect.
void SoundCues::duckMusic(sf::Time now) {
    const bool effectJustStarted = lastEffectAt && now >= *lastEffectAt &&
                                   (now - *lastEffectAt).asMilliseconds() < duckHoldMilliseconds;
    const float wanted = effectJustStarted ? duckedMusicVolume : musicVolume;
    const float since = lastMixAt && now >= *lastMixAt ? (now - *lastMixAt).asSeconds() : 0.f;
    lastMixAt = now;
    const float volume = music.getVolume();
    if (wanted < volume)
        music.setVolume(wanted);
    else if (wanted > volume)
        music.setVolume(std::min(wanted, volume + duckRisePerSecond * since));
}
