#include "Pause.hpp"

#include "SceneScale.hpp"

#include <SFML/Audio/Listener.hpp>

#include <string>
#include <utility>

namespace {
const sf::Color dimming(0, 0, 0, 140);
constexpr float bannerTop = 370.f; // the banner's text about the scene's middle
// OpenAL Soft ramps a change of gain over its next mix (1024 frames at 44.1 kHz, 23 ms): a
// sound held or started before that mix has run would still step, and click.
const sf::Time fadeTime = sf::milliseconds(30);
} // namespace

Pause::Pause(sf::SoundStream& music, SoundCues& cues, std::function<void(sf::Time)> wait)
    : clock(WorldClock::playedClock()), music(music), cues(cues), wait(std::move(wait)) {
    dim.setSize(sf::Vector2f(sceneSize, sceneSize));
    dim.setFillColor(dimming);
}

Pause::~Pause() {
    if (paused())
        WorldClock::goOn();
}

void Pause::setFont(const sf::Font& font) {
    banner.setFont(font);
    const std::string line = u8"Paused \u2014 press P to go on";
    banner.setString(sf::String::fromUtf8(line.begin(), line.end()));
}

void Pause::pause(sf::Time reading) {
    if (paused())
        return;
    clock.stop(reading);
    // Music that never started (no device, no track) is not started by going on.
    musicWasPlaying = music.getStatus() == sf::SoundSource::Playing;
    // Faded out before it is held: the whole mix at once, music, voices and hum alike.
    const float volume = sf::Listener::getGlobalVolume();
    sf::Listener::setGlobalVolume(0.f);
    wait(fadeTime);
    if (musicWasPlaying)
        music.pause();
    cues.pause();
    sf::Listener::setGlobalVolume(volume);
}

void Pause::resume(sf::Time reading) {
    if (!paused())
        return;
    clock.go(reading);
    // Started silent and faded in: the mute may have changed the volume meanwhile.
    const float volume = sf::Listener::getGlobalVolume();
    sf::Listener::setGlobalVolume(0.f);
    if (musicWasPlaying)
        music.play(); // from where it paused
    cues.resume();
    wait(fadeTime);
    sf::Listener::setGlobalVolume(volume);
}

void Pause::toggle(sf::Time reading) {
    if (paused())
        resume(reading);
    else
        pause(reading);
}

void Pause::draw(sf::RenderTarget& target) const {
    if (!paused())
        return;
    target.draw(dim);
    banner.draw(target, sf::Vector2f(sceneSize / 2.f, bannerTop));
}
