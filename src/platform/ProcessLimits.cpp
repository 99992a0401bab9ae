/*
 * Turns the limits on the process into a renderer thread count, and passes it on through the
 * environment and the allocator's settings. Control runs one way: the limits are read, fitRenderer
 * does the arithmetic without touching the system, and fitToProcessLimits returns a refusal or
 * applies the result. An absent limit travels as the largest 64-bit value and is tested for before
 * it may bound the threads.
 */
#include "ProcessLimits.hpp"

#include <algorithm>
#include <cstdlib>
#include <thread>

#if !defined(_WIN32)
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
constexpr std::uint64_t unbounded = ~std::uint64_t(0);
}

RendererFit fitRenderer(std::uint64_t freeTasks, std::uint64_t freeMb, std::uint64_t cores,
                        std::uint64_t picturesMb) {
    const std::uint64_t needed = addressSpaceToPlayMb + picturesMb;
    if (freeTasks < tasksOfTheGame || freeMb < needed)
        return {false, 0, false};
    std::uint64_t threads = cores;
    std::uint64_t tasksLeft = freeTasks - tasksOfTheGame;
    // The cache keeps its task only if at least one more is left. With 10 free tasks, 7 remain
    // after the game's own, the cache takes 1, and 6 / 2 allows 3 renderer threads.
    const bool shaderCache = freeTasks == unbounded || tasksLeft > tasksOfTheShaderCache;
    if (freeTasks != unbounded) {
        tasksLeft -= shaderCache ? tasksOfTheShaderCache : 0;
        threads = std::min(threads, tasksLeft / tasksPerRendererThread);
    }
    // Renderer threads only from what is left once the game has room to grow (a larger window's
    // strips, sounds played later).
    const std::uint64_t kept = needed + addressSpaceToGrowMb;
    // With 500 MB and no extra pictures, kept is 414 and 86 / 16 allows 5 threads. From 350 to 414
    // MB the game still fits, with none; the comparison keeps the unsigned subtraction from
    // wrapping.
    if (freeMb != unbounded)
        threads = std::min(threads,
                           freeMb > kept ? (freeMb - kept) / addressSpacePerRendererThreadMb : 0);
    return {true, threads, shaderCache};
}

#if defined(_WIN32)
std::string fitToProcessLimits(std::uint64_t) {
    return ""; // Windows sets neither limit on a program
}
#else
namespace {
// The tasks (threads included) that run under this process's real user, as RLIMIT_NPROC counts
// them; at least this one.
std::uint64_t tasksOfThisUser() {
    std::uint64_t tasks = 0;
    const std::string uid = std::to_string(getuid());
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            // A process that ended since it was listed gives no lines here, so its user stays
            // empty and it adds nothing.
            std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
            std::string line, realUid;
            std::uint64_t threads = 0;
            while (std::getline(status, line)) {
                std::istringstream fields(line);
                std::string name;
                fields >> name;
                // The first number on this line is the real user; the effective one and others
                // follow.
                if (name == "Uid:")
                    fields >> realUid;
                else if (name == "Threads:")
                    fields >> threads;
            }
            if (realUid == uid)
                tasks += threads;
        }
        closedir(proc);
    }
    return std::max<std::uint64_t>(tasks, 1);
}

// A limit that cannot be read counts as none.
std::uint64_t softLimit(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return unbounded;
    return limit.rlim_cur;
}
} // namespace

std::string fitToProcessLimits(std::uint64_t picturesMb) {
    // Root's tasks are not bounded by the kernel, whatever the limit says.
    const std::uint64_t taskLimit = getuid() == 0 ? unbounded : softLimit(RLIMIT_NPROC);
    const std::uint64_t running = taskLimit == unbounded ? 0 : tasksOfThisUser();
    // A user may already run more than the limit allows, as when it was lowered later: that gives
    // 0, not a wrapped huge number.
    const std::uint64_t freeTasks = taskLimit == unbounded ? unbounded
                                    : taskLimit > running  ? taskLimit - running
                                                           : 0;
    const std::uint64_t spaceLimit = softLimit(RLIMIT_AS);
    const std::uint64_t freeMb = spaceLimit == unbounded ? unbounded : spaceLimit >> 20;

    // The library may answer 0 when it cannot tell the number of cores.
    const std::uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    const RendererFit fit = fitRenderer(freeTasks, freeMb, cores, picturesMb);
    // Tested before fit.fits, which is false for either shortage, so that the message names the
    // right one.
    if (freeTasks < tasksOfTheGame)
        return "too few tasks left to start: this user may run " + std::to_string(taskLimit) +
               " (ulimit -u) and runs " + std::to_string(running) + ", and the game needs " +
               std::to_string(tasksOfTheGame) + " more; close other programs or raise the limit";
    if (!fit.fits)
        return "ran out of memory: the game needs " +
               std::to_string(addressSpaceToPlayMb + picturesMb) + " MB of address space" +
               (picturesMb ? " (" + std::to_string(picturesMb) + " MB of it for its pictures)"
                           : std::string()) +
               " and its limit is " + std::to_string(freeMb) +
               " MB (ulimit -v); close other programs or give the game more memory";
    if (freeMb != unbounded) {
#if defined(__GLIBC__)
        // Every thread's own heap arena reserves 64 MB of address space: one for all of them.
        mallopt(M_ARENA_MAX, 1);
#endif
    }
    if (!fit.shaderCache)
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // Only where a limit binds; a count the environment gives within it stands.
    const char* given = std::getenv("LP_NUM_THREADS");
    // Unset, the variable counts as one thread per core, so nothing is written when the limits
    // allow that many.
    const std::uint64_t asked = given ? std::strtoull(given, nullptr, 10) : cores;
    if (asked > fit.threads)
        setenv("LP_NUM_THREADS", std::to_string(fit.threads).c_str(), 1);
    return "";
}
#endif
