#pragma once

// Clocks and memory figures that the game's frame harness and the bare-library baseline both
// report, in the same words, so the script can set their lines side by side. Plain POSIX only:
// the baseline must not depend on the game's code.

#include <sys/resource.h>
#include <time.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h> // no-ops unless the program runs under callgrind
#define TRUDGEMOOR_COUNT_START()                                                                   \
    do {                                                                                           \
        CALLGRIND_START_INSTRUMENTATION;                                                           \
        CALLGRIND_ZERO_STATS;                                                                      \
    } while (0)
#define TRUDGEMOOR_COUNT_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define TRUDGEMOOR_COUNT_START() ((void)0)
#define TRUDGEMOOR_COUNT_STOP() ((void)0)
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline double clockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of every thread of the process, Mesa's rendering threads and the music's included.
inline double cpuSeconds() {
    return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
inline double wallSeconds() {
    return clockSeconds(CLOCK_REALTIME);
}
// CPU time of the calling thread only: the render thread's, with Mesa rendering in it
// (LP_NUM_THREADS=0), without the music's threads, whose work grows with the wall time.
inline double threadCpuSeconds() {
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}
// The part of it spent in the kernel (handing the frame to the X server, page faults).
inline double threadSystemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

// Seconds since the launching script stamped TRUDGEMOOR_LAUNCH_TIME (bash's $EPOCHREALTIME,
// "seconds.microseconds", taken just before exec), or a negative number when it is not set.
// This covers what a stamp taken in main would miss: exec, loading the shared libraries and
// their static constructors.
inline double secondsSinceLaunch() {
    const char* stamp = std::getenv("TRUDGEMOOR_LAUNCH_TIME");
    if (!stamp || !*stamp)
        return -1.0;
    char* rest = nullptr;
    // Whole seconds and the fraction apart, so the microseconds survive the conversion.
    const long long seconds = std::strtoll(stamp, &rest, 10);
    double fraction = 0.0;
    if (rest && (*rest == '.' || *rest == ','))
        fraction = std::strtod(("0." + std::string(rest + 1)).c_str(), nullptr);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec - seconds) + static_cast<double>(now.tv_nsec) * 1e-9 -
           fraction;
}

// The peak resident set of the process so far, in KiB.
inline long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What one run of frames measured; printed as one line of name=value pairs.
struct FrameFigures {
    int frames = 0;
    double launchToFirstFrame = -1.0;  // s, from the script's stamp
    double mainToFirstFrame = 0.0;     // s, from the first line of main
    double cpuToFirstFrame = 0.0;      // s, every thread's, up to the first frame shown
    double cpuPerFrame = 0.0;          // s, frames after the first
    double threadCpuPerFrame = 0.0;    // s, the same for the render thread alone
    double threadSystemPerFrame = 0.0; // s, the render thread's time in the kernel
    double wallPerFrame = 0.0;         // s, frames after the first
    long peakKiB = 0;
};

inline void print(const char* program, const FrameFigures& f) {
    std::printf(
        "program=%s frames=%d startup_ms=%.3f main_to_first_frame_ms=%.3f "
        "cpu_us_per_frame=%.3f render_cpu_us_per_frame=%.3f render_system_us_per_frame=%.3f "
        "wall_us_per_frame=%.3f peak_rss_kib=%ld cpu_to_first_frame_ms=%.3f\n",
        program, f.frames, f.launchToFirstFrame * 1e3, f.mainToFirstFrame * 1e3,
        f.cpuPerFrame * 1e6, f.threadCpuPerFrame * 1e6, f.threadSystemPerFrame * 1e6,
        f.wallPerFrame * 1e6, f.peakKiB, f.cpuToFirstFrame * 1e3);
    std::fflush(stdout);
}

// Counts frames and takes the clocks at the points both programs share: main's first line,
// right after the first display(), and after the last.
class FrameClock {
  public:
    FrameClock() : mainStart(wallSeconds()) {}

    void firstFrameShown() {
        figures.launchToFirstFrame = secondsSinceLaunch();
        figures.mainToFirstFrame = wallSeconds() - mainStart;
        cpuStart = cpuSeconds();
        figures.cpuToFirstFrame = cpuStart;
        threadCpuStart = threadCpuSeconds();
        threadSystemStart = threadSystemSeconds();
        wallStart = wallSeconds();
    }

    FrameFigures finish(int frames) {
        const int timed = frames > 1 ? frames - 1 : 1;
        figures.frames = frames;
        figures.cpuPerFrame = (cpuSeconds() - cpuStart) / timed;
        figures.threadCpuPerFrame = (threadCpuSeconds() - threadCpuStart) / timed;
        figures.threadSystemPerFrame = (threadSystemSeconds() - threadSystemStart) / timed;
        figures.wallPerFrame = (wallSeconds() - wallStart) / timed;
        figures.peakKiB = peakResidentKiB();
        return figures;
    }

  private:
    double mainStart;
    double cpuStart = 0.0;
    double threadCpuStart = 0.0;
    double threadSystemStart = 0.0;
    double wallStart = 0.0;
    FrameFigures figures;
};

inline int intArgument(int argc, char** argv, const char* name, int fallback, int least) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name)
            return std::max(least, std::atoi(argv[i + 1]));
    return fallback;
}

inline int framesArgument(int argc, char** argv, int fallback) {
    return intArgument(argc, argv, "--frames", fallback, 1);
}

inline bool flagArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == name)
            return true;
    return false;
}

// `--window WxH`: the size the window is given before the first frame (default the scene's).
struct WindowSize {
    unsigned width;
    unsigned height;
};
inline WindowSize windowArgument(int argc, char** argv, WindowSize fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--window") {
            unsigned width = 0, height = 0;
            if (std::sscanf(argv[i + 1], "%ux%u", &width, &height) == 2 && width >= 16 &&
                height >= 16 && width <= 8192 && height <= 8192)
                return {width, height};
            std::fprintf(stderr, "--window takes WIDTHxHEIGHT, not %s\n", argv[i + 1]);
            std::exit(2);
        }
    return fallback;
}

// `--paced`: both programs rest after each frame until 1/60 s has passed since the last
// frame's deadline, as the game's loop does where vertical sync holds nothing back. A thread
// that rests between frames runs colder than one that never stops, so a paced program is
// compared only with a paced one. Without the flag nothing rests.
class Pacer {
  public:
    explicit Pacer(bool on) : on(on) { clock_gettime(CLOCK_MONOTONIC, &deadline); }

    void frameShown() {
        if (!on)
            return;
        deadline.tv_nsec += 1000000000L / 60;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_nsec -= 1000000000L;
            ++deadline.tv_sec;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > deadline.tv_sec ||
            (now.tv_sec == deadline.tv_sec && now.tv_nsec > deadline.tv_nsec)) {
            deadline = now; // late: no rest, and no catching up afterwards
            return;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }

  private:
    bool on;
    timespec deadline{};
};

// For callgrind started with --instr-atstart=no (tools/callgrind-frames.sh): instructions are
// counted from the end of frame `--uncounted-frames W` (default 0: none counted) to the last,
// so start-up, the shader compiles of the first frames and the warm-up are left out.
class InstructionWindow {
  public:
    InstructionWindow(int argc, char** argv)
        : uncounted(intArgument(argc, argv, "--uncounted-frames", 0, 0)) {}

    // Call after frame `index` (from 0) has been displayed.
    void frameShown(int index, int frames) {
        if (uncounted > 0 && index + 1 == uncounted && index + 1 < frames)
            TRUDGEMOOR_COUNT_START();
        if (uncounted > 0 && index + 1 == frames)
            TRUDGEMOOR_COUNT_STOP();
    }

  private:
    int uncounted;
};

} // namespace bench
