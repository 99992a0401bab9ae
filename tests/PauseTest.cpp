#include "Pause.hpp"
#include "AssetManager.hpp"
#include "AudioDevice.hpp"
#include "Game.hpp"
#include "TestSupport.hpp"

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Window/Event.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

// Each test runs in a process of its own, so the backend set here is the one SFML opens.

namespace {
// A tone of that many seconds, long enough to be still playing when the test looks.
void writeTone(const std::filesystem::path& file, float seconds) {
    sf::OutputSoundFile out;
    ASSERT_TRUE(out.openFromFile(file.string(), 8000, 1));
    std::vector<sf::Int16> tone(static_cast<std::size_t>(8000 * seconds));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i / 20) % 2 ? 2000 : -2000;
    out.write(tone.data(), tone.size());
}

void wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace

TEST(Pause, TheMusicAndEverySoundWaitWhereTheyAreAndGoOnFromThere) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "step.wav", 2.f);
    writeTone(dir / "hit.wav", 2.f);
    writeTone(dir / "track.wav", 10.f);
    AssetManager::addSounds(dir.path());
    sf::Music music;
    ASSERT_TRUE(music.openFromFile((dir / "track.wav").string()));
    SoundCues cues(music, openAudioDevice());
    Pause pause(music, cues);
    music.play();
    // Two sounds of their own: the same one started again at once would not be stacked.
    cues.play({WorldEvent::Footfall});
    cues.play({WorldEvent::Hit});
    wait(200);
    ASSERT_EQ(cues.voicesPlaying(), 2u);

    pause.pause(sf::seconds(1.f));
    EXPECT_TRUE(pause.paused());
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    EXPECT_EQ(cues.voicesPlaying(), 0u);
    const sf::Time pausedAt = music.getPlayingOffset();
    wait(300);
    EXPECT_EQ(music.getPlayingOffset(), pausedAt);

    pause.resume(sf::seconds(5.f));
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(cues.voicesPlaying(), 2u);
    EXPECT_LT(music.getPlayingOffset() - pausedAt, sf::milliseconds(150)); // not from the start
    EXPECT_GE(music.getPlayingOffset(), pausedAt);
    EXPECT_EQ(pause.played(sf::seconds(6.f)), sf::seconds(2.f));
}

// P, then the focus lost while paused: the second pause must not take the paused music for
// music that was not playing, nor start the stopped span again.
TEST(Pause, ASecondPauseWhilePausedKeepsWhatTheFirstHeld) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "step.wav", 2.f);
    writeTone(dir / "track.wav", 10.f);
    AssetManager::addSounds(dir.path());
    sf::Music music;
    ASSERT_TRUE(music.openFromFile((dir / "track.wav").string()));
    SoundCues cues(music, openAudioDevice());
    Pause pause(music, cues);
    music.play();
    cues.play({WorldEvent::Footfall});
    wait(100);
    ASSERT_EQ(music.getStatus(), sf::SoundSource::Playing);
    ASSERT_EQ(cues.voicesPlaying(), 1u);

    pause.pause(sf::seconds(1.f));
    pause.pause(sf::seconds(3.f));
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);
    pause.resume(sf::seconds(5.f));
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(cues.voicesPlaying(), 1u);
    EXPECT_EQ(pause.played(sf::seconds(6.f)), sf::seconds(2.f));
}

// With no device or no track the game's music never plays; started by going on, SFML would
// complain at every resume, and a track the player never heard would begin.
TEST(Pause, MusicThatWasNotPlayingIsNotStartedByGoingOn) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "track.wav", 10.f);
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "a track opened, not playing" : "no track");
        sf::Music music;
        if (opened) {
            ASSERT_TRUE(music.openFromFile((dir / "track.wav").string()));
        }
        SoundCues cues(music, openAudioDevice());
        Pause pause(music, cues);
        pause.toggle(sf::Time::Zero);
        EXPECT_TRUE(pause.paused());
        pause.toggle(sf::seconds(1.f));
        EXPECT_FALSE(pause.paused());
        EXPECT_EQ(music.getStatus(), sf::SoundSource::Stopped);
    }
}

// The whole mix goes silent before the music is held and comes back only once it plays again,
// so neither edge clicks; after each, the listener is at the volume it had (or that the mute
// gave it meanwhile).
TEST(Pause, TheMixFadesOutBeforeTheHoldAndInAfterItAndKeepsItsVolume) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    TempDir dir;
    writeTone(dir / "track.wav", 10.f);
    sf::Music music;
    ASSERT_TRUE(music.openFromFile((dir / "track.wav").string()));
    SoundCues cues(music, openAudioDevice());
    struct Fade {
        float volume;
        sf::SoundSource::Status music;
    };
    std::vector<Fade> fades;
    Pause pause(music, cues, [&](sf::Time) {
        fades.push_back({sf::Listener::getGlobalVolume(), music.getStatus()});
    });
    sf::Listener::setGlobalVolume(70.f);
    music.play();

    pause.pause(sf::seconds(1.f));
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].volume, 0.f);
    EXPECT_EQ(fades[0].music, sf::SoundSource::Playing); // silent, not yet held
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 70.f);
    EXPECT_EQ(music.getStatus(), sf::SoundSource::Paused);

    sf::Listener::setGlobalVolume(0.f); // muted while paused
    pause.resume(sf::seconds(2.f));
    sf::Listener::setGlobalVolume(0.f);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[1].volume, 0.f);
    EXPECT_EQ(fades[1].music, sf::SoundSource::Playing); // started silent
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 0.f);

    sf::Listener::setGlobalVolume(70.f);
    pause.pause(sf::seconds(3.f));
    pause.resume(sf::seconds(4.f));
    ASSERT_EQ(fades.size(), 4u);
    EXPECT_EQ(fades[3].volume, 0.f);
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 70.f);
}

namespace {
sf::Event keyPressed(sf::Keyboard::Key code) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = {code, false, false, false, false};
    return event;
}

sf::Event padEvent(sf::Event::EventType type, unsigned pad) {
    sf::Event event;
    event.type = type;
    if (type == sf::Event::JoystickMoved)
        event.joystickMove = {pad, sf::Joystick::X, 100.f};
    else
        event.joystickConnect = {pad};
    return event;
}

// The real game with the project's own res/, run by a script of game clock readings 16 ms apart
// with the step gate open: the world's clocks (the wisp's punches) follow those readings.
class ScriptedGame : public ::testing::Test {
  protected:
    static constexpr int frameMs = 16;

    // One frame, the clock a frame on; returns whether it ran a step.
    bool frame(KeyState keys = {}) {
        previous = reading;
        reading += sf::milliseconds(frameMs);
        return game.frame(sf::milliseconds(12), reading, [keys] { return keys; });
    }
    sf::Time played() const { return game.getPause().played(reading); }
    double leakage() { return game.getWorld().player.getLeakage(); }
    // Frames until the wisp punches the bag (walking to it first); the time played then.
    sf::Time untilPunch(KeyState keys = {}) {
        const double before = leakage();
        for (int i = 0; i < 2000 && leakage() == before; ++i)
            frame(keys);
        EXPECT_GT(leakage(), before) << "no punch in 2000 frames";
        return played();
    }
    // Two seconds of frames while paused, then P.
    void standThenGoOn() {
        for (int i = 0; i < 2000 / frameMs; ++i)
            EXPECT_FALSE(frame());
        game.handleEvent(keyPressed(sf::Keyboard::P));
        ASSERT_FALSE(game.getPause().paused());
    }

    Game game;
    sf::Time reading, previous;
};
} // namespace

// A pause at any moment of the punch cycle, by any way of pausing, leaves the wisp's next punch
// a second of play after its last one: no sooner (the gate's clock ran on through the pause) and
// no later (the pause left out twice). The stop is noticed a frame late, as the loop notices it.
TEST_F(ScriptedGame, AfterAnyPauseTheNextPunchComesASecondOfPlayAfterTheLast) {
    KeyState right;
    right.right = true;
    game.handleEvent(padEvent(sf::Event::JoystickConnected, 3));
    sf::Time last = untilPunch(right);
    struct Row {
        const char* way;
        std::function<void()> pause;
    };
    const std::vector<Row> ways = {
        {"P", [&] { game.handleEvent(keyPressed(sf::Keyboard::P)); }},
        {"a stop", [&] { game.stopped(previous); }},
        {"the pad in use pulled out",
         [&] {
             // The pad counts only with the focus, which other windows on a shared X server
             // may have taken meanwhile.
             game.handleEvent(sf::Event{sf::Event::GainedFocus, {}});
             game.handleEvent(padEvent(sf::Event::JoystickMoved, 3));
             game.handleEvent(padEvent(sf::Event::JoystickDisconnected, 3));
             game.handleEvent(padEvent(sf::Event::JoystickConnected, 3));
         }},
        {"P twice, back to back",
         [&] {
             game.handleEvent(keyPressed(sf::Keyboard::P));
             standThenGoOn();
             game.handleEvent(keyPressed(sf::Keyboard::P));
         }},
    };
    for (const Row& row : ways)
        for (int afterMs : {20, 500, 980}) {
            SCOPED_TRACE(std::string(row.way) + " " + std::to_string(afterMs) +
                         " ms after a punch");
            while (played() < last + sf::milliseconds(afterMs))
                frame();
            row.pause();
            ASSERT_TRUE(game.getPause().paused());
            standThenGoOn();
            const sf::Time next = untilPunch();
            EXPECT_GT(next - last, sf::seconds(1.f));
            EXPECT_LE(next - last, sf::seconds(1.f) + sf::milliseconds(2 * frameMs));
            last = next;
        }
}

// At rest the picture does not change: a paused game draws its pause twice, then only a few
// frames a second, and a key pressed while paused is answered by the next frame.
TEST_F(ScriptedGame, APausedGameShowsFarFewerFramesAndAnswersAKeyInTheNext) {
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(game.requestFrame().framesShown(), 120);

    game.handleEvent(keyPressed(sf::Keyboard::P));
    long shown = game.requestFrame().framesShown();
    for (int i = 0; i < 120; ++i) // 1.92 s
        frame();
    const long whilePaused = game.requestFrame().framesShown() - shown;
    EXPECT_GE(whilePaused, 2); // the pause itself, on screen
    EXPECT_LE(whilePaused * 10, 120);

    for (sf::Keyboard::Key key : {sf::Keyboard::M, sf::Keyboard::P}) {
        SCOPED_TRACE(key);
        shown = game.requestFrame().framesShown();
        game.handleEvent(keyPressed(key));
        frame();
        EXPECT_EQ(game.requestFrame().framesShown(), shown + 1);
    }
    EXPECT_FALSE(game.getPause().paused());
    shown = game.requestFrame().framesShown();
    EXPECT_TRUE(frame()); // play goes on at once
    EXPECT_EQ(game.requestFrame().framesShown(), shown + 1);

    game.handleEvent(keyPressed(sf::Keyboard::P));
    for (int i = 0; i < 60; ++i)
        frame();
    game.handleEvent(keyPressed(sf::Keyboard::Escape));
    EXPECT_FALSE(game.getWindow().isOpen());
}
