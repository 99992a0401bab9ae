#include "RestPolicy.hpp"

#include <algorithm>

void RestPolicy::ask(int frames) {
    asked = std::max(asked, frames);
}

bool RestPolicy::draws(sf::Time reading, bool resting, bool minimised) {
    if (minimised) {
        rested = false; // shown again in full once it is back
        asked = 0;
        return false;
    }
    if (!resting)
        rested = false;
    else if (!rested) {
        rested = true;
        ask(settleFrames);
    }
    // A reading from before the last drawn one (a clock handed in by a test) is not waited for.
    const bool fresh =
        reading < lastShown || reading - lastShown >= sf::microseconds(freshEveryMicroseconds);
    if (resting && asked == 0 && !fresh)
        return false;
    if (asked > 0)
        --asked;
    lastShown = reading;
    return true;
}
