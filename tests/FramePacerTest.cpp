#include "FramePacer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {
sf::Time ms(float milliseconds) {
    return sf::microseconds(sf::Int64(milliseconds * 1000));
}

// The rests a fresh pacer asks for after `count` frames whose durations `frameTime` gives.
std::vector<sf::Time> rests(int count, const std::function<sf::Time(int)>& frameTime,
                            FramePacer& pacer) {
    std::vector<sf::Time> result;
    for (int i = 0; i < count; ++i)
        result.push_back(pacer.restAfter(frameTime(i)));
    return result;
}

int restsTaken(const std::vector<sf::Time>& rests) {
    int taken = 0;
    for (sf::Time rest : rests)
        taken += rest > sf::Time::Zero;
    return taken;
}
} // namespace

TEST(FramePacer, NeverRestsWhereVerticalSyncHoldsFramesBack) {
    const struct {
        const char* what;
        std::function<sf::Time(int)> frame;
    } cases[] = {
        {"60 Hz", [](int) { return ms(16.7f); }},
        {"144 Hz, jittering", [](int i) { return ms(i % 2 ? 6.4f : 7.4f); }},
        {"240 Hz, jittering", [](int i) { return ms(i % 3 ? 4.2f : 3.6f); }},
        // A synced display catching up after a stall hands back a few frames at once.
        {"60 Hz with bursts", [](int i) { return i % 20 < 3 ? ms(0.5f) : ms(16.7f); }},
        {"slower than 60 a second", [](int) { return ms(25.f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        EXPECT_EQ(restsTaken(rests(600, c.frame, pacer)), 0);
        EXPECT_FALSE(pacer.pacing());
    }
}

TEST(FramePacer, FillsFramesFasterThanADisplayShowsToAboutOneSixtiethOfASecond) {
    FramePacer pacer;
    const std::vector<sf::Time> taken = rests(
        200, [](int) { return ms(2.f); }, pacer);
    EXPECT_TRUE(pacer.pacing());
    // Judged once enough frames have been seen: none rests before.
    for (std::size_t i = 0; i + 1 < FramePacer::framesJudged; ++i)
        EXPECT_EQ(taken[i], sf::Time::Zero) << "frame " << i;
    // Then every frame is filled up, but for a probe now and then that comes without a rest.
    const sf::Time filled = sf::microseconds(FramePacer::pacedFrameMicroseconds) - ms(2.f);
    int probes = 0;
    for (std::size_t i = FramePacer::framesJudged - 1; i < taken.size(); ++i) {
        if (taken[i] == sf::Time::Zero)
            ++probes;
        else
            EXPECT_EQ(taken[i], filled) << "frame " << i;
    }
    EXPECT_EQ(probes, int(taken.size() - FramePacer::framesJudged + 1) / FramePacer::probeEvery);
}

TEST(FramePacer, PacesEveryFrameWhereTheDriverRefusedVerticalSync) {
    FramePacer pacer(true);
    EXPECT_TRUE(pacer.pacing());
    const std::vector<sf::Time> taken = rests(
        100, [](int) { return ms(6.f); }, pacer);
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], sf::microseconds(FramePacer::pacedFrameMicroseconds) - ms(6.f))
            << "frame " << i; // from the first, and with no probes
    EXPECT_EQ(pacer.restAfter(ms(20.f)), sf::Time::Zero);
}

TEST(FramePacer, AFrameLongerThanThePacedOneGetsNoRest) {
    FramePacer pacer;
    rests(
        100, [](int) { return ms(1.f); }, pacer);
    ASSERT_TRUE(pacer.pacing());
    EXPECT_EQ(pacer.restAfter(ms(40.f)), sf::Time::Zero); // a stall while paced
    EXPECT_EQ(pacer.restAfter(ms(16.7f)), sf::Time::Zero);
    EXPECT_GT(pacer.restAfter(ms(1.f)), sf::Time::Zero);
}

TEST(FramePacer, StopsOnceTheProbesFindTheDisplayHoldingFramesBack) {
    // Vertical sync not honoured at first (a minimised window, say), then honoured at 144 Hz:
    // a rested frame still takes only its drawing, but a probe waits for the display.
    FramePacer pacer;
    bool rested = false;
    int frames = 0;
    const int limit = 100 * FramePacer::probeEvery;
    for (; frames < 200; ++frames)
        rested = pacer.restAfter(ms(2.f)) > sf::Time::Zero;
    ASSERT_TRUE(pacer.pacing());
    for (; pacer.pacing() && frames < limit; ++frames)
        rested = pacer.restAfter(rested ? ms(2.f) : ms(6.9f)) > sf::Time::Zero;
    EXPECT_FALSE(pacer.pacing());
    // Half the judged frames had to be probes that waited.
    EXPECT_LE(frames - 200, int(FramePacer::framesJudged / 2 + 1) * FramePacer::probeEvery);
    EXPECT_EQ(restsTaken(rests(
                  300, [](int) { return ms(6.9f); }, pacer)),
              0);
}

TEST(VerticalSyncRefused, FindsSFMLsReportAndPassesTheRestOn) {
    const struct {
        const char* report;
        bool refused;
        const char* others;
    } cases[] = {
        {"", false, ""},
        {"Setting vertical sync not supported\n", true, ""},
        {"Setting vertical sync failed\n", true, ""},
        {"Warning: The created OpenGL context does not fully meet the settings that were "
         "requested\nSetting vertical sync not supported\n",
         true,
         "Warning: The created OpenGL context does not fully meet the settings that were "
         "requested\n"},
        {"Failed to activate the window's context\n", false,
         "Failed to activate the window's context\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        std::ostringstream others;
        EXPECT_EQ(verticalSyncRefused(c.report, others), c.refused);
        EXPECT_EQ(others.str(), c.others);
    }
}
