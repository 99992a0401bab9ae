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
// The hum comes in and goes out over about ten steps.
constexpr float humFadePerStep = 0.1f;
constexpr float lowestHumPitch = 0.85f, highestHumPitch = 1.15f;

float gainOf(float decibels) {
    return std::pow(10.f, decibels / 20.f);
}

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

int mostImportant() {
    int most = 0;
    for (const EventRow& row : eventTable)
        most = std::max(most, row.sound.importance);
    return most;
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

void SoundCues::play(const WorldEvents& events, const WorldState& before, const WorldState& after,
                     sf::Time now) {
    if (voices.empty())
        return;
    startEach(events, now);
    duck(now);
    followWisp(before, after);
    keepMixUnderPeak();
}

void SoundCues::play(const WorldEvents& events) {
    if (voices.empty())
        return;
    const sf::Time now = ownClock.getElapsedTime();
    startEach(events, now);
    duck(now);
    keepMixUnderPeak();
}

void SoundCues::startEach(const WorldEvents& events, sf::Time now) {
    for (std::size_t i = 0; i < worldEventCount; ++i) {
        const auto event = static_cast<WorldEvent>(i);
        if (events.has(event))
            start(event, now);
    }
}

void SoundCues::start(WorldEvent event, sf::Time now) {
    const EventSound& heard = rowOf(event).sound;
    const sf::SoundBuffer* sound = soundOf(heard.key);
    if (!sound)
        return;
    const auto index = static_cast<std::size_t>(event);
    // A footfall a tap of the key, or a hit every step of a flurry, would pile up into a roar.
    if (startedAt[index] && now >= *startedAt[index] &&
        (now - *startedAt[index]).asMilliseconds() < heard.leastGapMilliseconds)
        return;
    Voice* voice = freeVoice(heard.importance);
    if (!voice)
        return;
    if (peaks.empty())
        learnPeaks();
    voice->sound.setBuffer(*sound);
    voice->sound.setPitch(pitchFor(event));
    voice->sound.setVolume(100.f * mixGain);
    voice->sound.play();
    voice->importance = heard.importance;
    voice->startOrder = ++starts;
    startedAt[index] = now;
    if (heard.ducksMusic)
        duckedAt = now;
    pitches[index] = voice->sound.getPitch();
    ++played[index];
}

// Once the catalogue is filled: how loud each cue's sound gets, slice by slice, and the loudest
// of them all, which the mix is kept under.
void SoundCues::learnPeaks() {
    for (const EventRow& row : eventTable)
        if (const sf::SoundBuffer* sound = soundOf(row.sound.key)) {
            const std::vector<float>& slices = peaks[sound] = slicePeaks(*sound);
            loudestPeak = std::max(loudestPeak, *std::max_element(slices.begin(), slices.end()));
        }
    if (const sf::SoundBuffer* sound = soundOf(sounds::hum))
        peaks[sound] = slicePeaks(*sound);
}

float SoundCues::pitchFor(WorldEvent event) {
    if (!rowOf(event).sound.pitchVaries)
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
// matters no more than the new one and is not of the most important (a punch). Otherwise none:
// the new sound is dropped.
SoundCues::Voice* SoundCues::freeVoice(int wanted) {
    Voice* chosen = nullptr;
    for (Voice& voice : voices) {
        if (!sounding(voice.sound))
            return &voice;
        if (!chosen || voice.importance < chosen->importance ||
            (voice.importance == chosen->importance && voice.startOrder < chosen->startOrder))
            chosen = &voice;
    }
    if (!chosen || chosen->importance > wanted || chosen->importance >= mostImportant())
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
    // Rising evenly in loudness as heard, in decibels, from the edge of the wisp's reach; at the
    // bag it makes way for the punches.
    const float decibels =
        wispAtBag(after)
            ? humBedDecibels
            : humAtReachDecibels + (humNearestDecibels - humAtReachDecibels) * nearness;
    const float wanted = homingIn(before, after) ? gainOf(decibels) : 0.f;
    humLevel = wanted > humLevel ? std::min(wanted, humLevel + humFadePerStep)
                                 : std::max(wanted, humLevel - humFadePerStep);
    if (humLevel <= 0.f) {
        if (sounding(*hum))
            hum->stop();
        return;
    }
    hum->setPitch(lowestHumPitch + (highestHumPitch - lowestHumPitch) * nearness);
    hum->setVolume(loudestHumVolume * humLevel * mixGain * duckGain);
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
        hum->setVolume(loudestHumVolume * humLevel * mixGain * duckGain);
}

// Under the events that matter the music and the hum make way at once, hold while the sound
// strikes, and come back evenly in decibels; OpenAL eases each change over a few ms.
void SoundCues::duck(sf::Time now) {
    float decibels = 0.f;
    if (duckedAt && now >= *duckedAt) {
        const int since = (now - *duckedAt).asMilliseconds() - duckHoldMilliseconds;
        if (since < 0)
            decibels = -duckDecibels;
        else if (since < duckRecoveryMilliseconds)
            decibels = -duckDecibels * (1.f - static_cast<float>(since) / duckRecoveryMilliseconds);
    }
    const float gain = gainOf(decibels);
    if (gain == duckGain)
        return;
    duckGain = gain;
    music.setVolume(musicVolume * duckGain);
    if (hum && sounding(*hum))
        hum->setVolume(loudestHumVolume * humLevel * mixGain * duckGain);
}
