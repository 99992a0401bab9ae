#include "Pause.hpp"

#include "SceneScale.hpp"

#include <string>

namespace {
const sf::Color dimming(0, 0, 0, 140);
constexpr float bannerTop = 370.f; // the banner's text about the scene's middle
} // namespace

Pause::Pause(sf::Music& music, SoundCues& cues) : music(music), cues(cues) {
    dim.setSize(sf::Vector2f(sceneSize, sceneSize));
    dim.setFillColor(dimming);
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
    if (musicWasPlaying)
        music.pause();
    cues.pause();
}

void Pause::resume(sf::Time reading) {
    if (!paused())
        return;
    clock.go(reading);
    if (musicWasPlaying)
        music.play(); // from where it paused
    cues.resume();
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
