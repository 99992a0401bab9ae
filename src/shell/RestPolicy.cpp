#include "RestPolicy.hpp"

bool RestPolicy::draws(sf::Time reading, bool resting, bool minimised) {
    const bool wasAsked = asked;
    asked = false;
    if (minimised) {
        shownResting = 0; // shown again in full once it is back
        return false;
    }
    if (!resting) {
        shownResting = 0;
        lastShown = reading;
        return true;
    }
    // A reading from before the last drawn one (a clock handed in by a test) is not waited for.
    const bool due = wasAsked || shownResting < settleFrames || reading < lastShown ||
                     reading - lastShown >= sf::microseconds(freshEveryMicroseconds);
    if (!due)
        return false;
    if (shownResting < settleFrames)
        ++shownResting;
    lastShown = reading;
    return true;
}
