#include "ProcessLimits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(ProcessLimits, TheRendererGetsTheThreadsTheLimitsLeaveAndNoneBelowWhatTheGameNeeds) {
    constexpr std::uint64_t none = ~std::uint64_t(0); // no limit
    const struct {
        std::uint64_t freeTasks, freeMb, cores, picturesMb;
        bool fits;
        std::uint64_t threads;
        bool shaderCache;
    } cases[] = {
        {none, none, 15, 0, true, 15, true},  // no limit: a thread per core
        {2, none, 15, 0, false, 0, false},    // fewer than the game's own three
        {3, none, 15, 0, true, 0, false},     // ulimit -u 4, itself one: the game's own alone
        {4, none, 15, 0, true, 0, false},     //
        {5, none, 15, 0, true, 0, true},      // the shader cache's thread first
        {6, none, 15, 0, true, 1, true},      // two tasks a renderer thread (two contexts)
        {11, none, 15, 0, true, 3, true},     // ulimit -u 12
        {19, none, 15, 0, true, 7, true},     // ulimit -u 20
        {1000, none, 15, 0, true, 15, true},  // no more than the cores
        {none, 349, 15, 0, false, 0, true},   // below what the game needs
        {none, 350, 15, 0, true, 0, true},    // just that: no renderer thread
        {none, 413, 15, 0, true, 0, true},    // its room to grow not yet there
        {none, 430, 15, 0, true, 1, true},    // 16 MB a thread beyond
        {none, 500, 15, 0, true, 5, true},    //
        {none, 4096, 15, 0, true, 15, true},  //
        {11, 430, 15, 0, true, 1, true},      // the tighter of the two
        {none, 579, 15, 230, false, 0, true}, // pictures beyond the game's own take room too
        {none, 700, 15, 230, true, 3, true},  //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeTasks) + " tasks, " + std::to_string(c.freeMb) + " MB, " +
                     std::to_string(c.cores) + " cores");
        const RendererFit fit = fitRenderer(c.freeTasks, c.freeMb, c.cores, c.picturesMb);
        EXPECT_EQ(fit.fits, c.fits);
        if (c.fits) {
            EXPECT_EQ(fit.threads, c.threads);
            EXPECT_EQ(fit.shaderCache, c.shaderCache);
        }
    }
}
