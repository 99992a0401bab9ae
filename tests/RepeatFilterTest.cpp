#include "RepeatFilter.hpp"

#include <gtest/gtest.h>

using K = sf::Keyboard;

TEST(RepeatFilter, APressAfterAReleaseWhileStillDownIsARepeat) {
    RepeatFilter filter;
    EXPECT_FALSE(filter.repeated(K::F11)); // a first press
    filter.released(K::F11, true);         // a repeat's release: the key is still down
    EXPECT_TRUE(filter.repeated(K::F11));
    EXPECT_FALSE(filter.repeated(K::F11)); // once only
    filter.released(K::F11, true);
    EXPECT_FALSE(filter.repeated(K::P)); // another key is another matter
    filter.released(K::F11, false);      // let go at last: the next press is a press
    EXPECT_FALSE(filter.repeated(K::F11));
}
