#include "FramePacer.hpp"

#include <algorithm>
#include <sstream>

sf::Time FramePacer::restAfter(sf::Time frame) {
    // A frame after a rest starts at an arbitrary point of the display's refresh, so only the
    // unrested ones say how fast the display takes frames.
    if (!syncRefused && !restedBefore) {
        recent[seen % framesJudged] = frame;
        ++seen;
        paced = judgeFrames();
        sinceProbe = 0;
    }
    sf::Time rest = sf::Time::Zero;
    if (paced && (syncRefused || ++sinceProbe < probeEvery))
        rest = std::max(sf::Time::Zero, sf::microseconds(pacedFrameMicroseconds) - frame);
    restedBefore = rest > sf::Time::Zero;
    return rest;
}

bool FramePacer::judgeFrames() const {
    if (seen < framesJudged)
        return false;
    std::array<sf::Time, framesJudged> sorted = recent;
    auto middle = sorted.begin() + framesJudged / 2;
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle < sf::microseconds(fastestShownMicroseconds);
}

bool verticalSyncRefused(const std::string& report, std::ostream& others) {
    bool refused = false;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("vertical sync") != std::string::npos)
            refused = true;
        else
            others << line << '\n';
    }
    return refused;
}
