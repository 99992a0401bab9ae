/*
 * Checks that a message's path slashes become the given separator while web addresses keep theirs.
 */
#include "NativePaths.hpp"

#include <gtest/gtest.h>

TEST(NativePaths, WritesEveryPathWithTheSeparatorButLeavesAddressesAlone) {
    struct Case {
        const char* message;
        const char* written;
    };
    // The third row mixes both kinds: the address keeps its slashes, yet res/fonts after it is
    // still converted. A drive prefix such as C:/ counts as a path.
    const Case cases[] = {
        {"cannot start without res/textures/bag_7.png (missing); restore it",
         "cannot start without res\\textures\\bag_7.png (missing); restore it"},
        {"there is no res/ folder in C:/Mes Jeux/Trudgemöör: start it",
         "there is no res\\ folder in C:\\Mes Jeux\\Trudgemöör: start it"},
        {"see https://example.org/help or res/fonts", "see https://example.org/help or res\\fonts"},
        {"no path at all", "no path at all"},
        {"", ""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(withSeparator(each.message, '\\'), each.written) << each.message;
}
