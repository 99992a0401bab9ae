#pragma once

#include <SFML/System/Time.hpp>

// Which frames are drawn. Playing, every one is. At rest (paused: by P, the focus lost, a stop)
// the picture does not change, so once it is on screen (shown twice, for both buffers a driver
// may swap between) a frame is drawn only when something asks for one (an event: a key, a
// resize, the pointer; the pointer's hiding) and otherwise every `freshEvery`, which keeps the
// window fresh where the system drops what it showed. Minimised, nothing is drawn.
class RestPolicy {
  public:
    static constexpr sf::Int64 freshEveryMicroseconds = 1000000;
    static constexpr int settleFrames = 2;
    // A new window size: the pictures of that size are made over the frames after its first.
    static constexpr int resizeFrames = 60;

    // Something that may change the picture, or needs it shown again, came in this frame: the
    // next `frames` frames are drawn.
    void ask(int frames = 1);
    // Whether the frame whose game clock reads `reading` is drawn; `resting` while paused,
    // `minimised` while the window is.
    bool draws(sf::Time reading, bool resting, bool minimised);

  private:
    int asked = 0;       // frames still to draw, whatever else
    bool rested = false; // the frame before was at rest
    sf::Time lastShown;
};
