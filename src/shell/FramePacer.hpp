#pragma once

#include <SFML/System/Time.hpp>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

// Where vertical sync is not honoured (a virtual X server, some drivers) every frame comes back
// as soon as it is drawn, and a scene standing still keeps several cores busy. The pacer then
// asks for a rest after each frame that makes it last about 1/60 s: from the first frame where
// the driver refused vertical sync outright, otherwise once frames come back faster than a
// display could show them. Where vertical sync works, a frame lasts a refresh period or more and
// no rest is ever asked for.
class FramePacer {
  public:
    explicit FramePacer(bool syncRefused = false) : syncRefused(syncRefused), paced(syncRefused) {}

    // Shorter than a refresh of the displays in common use (up to 240 Hz).
    static constexpr sf::Int64 fastestShownMicroseconds = 1000000 / 300;
    static constexpr sf::Int64 pacedFrameMicroseconds = 1000000 / 60;
    // The median of this many frames decides, so a few quick frames of a synced display (one
    // that catches up after a stall) never start the pacing.
    static constexpr std::size_t framesJudged = 15;
    // While pacing, every this many frames one comes without a rest before it: only such a
    // frame shows whether the display holds frames back by now.
    static constexpr int probeEvery = 30;

    // `frame` is how long the frame just shown took, from its start to the return of display(),
    // the rest before it not included. Returns the rest to take before the next frame.
    sf::Time restAfter(sf::Time frame);
    // The loop rested without a frame shown: the next frame, too, starts at an arbitrary point
    // of the refresh.
    void slept() { restedBefore = true; }
    bool pacing() const { return paced; }

  private:
    bool judgeFrames() const;

    bool syncRefused;
    std::array<sf::Time, framesJudged> recent{};
    std::size_t seen = 0;
    bool paced;
    bool restedBefore = false;
    int sinceProbe = 0;
};

// SFML says so on its error stream, while a window is opened and its vertical sync switched on,
// when the driver cannot hold frames back ("Setting vertical sync not supported", "... failed").
// Returns whether `report` says so, and writes its other lines to `others`.
bool verticalSyncRefused(const std::string& report, std::ostream& others);
