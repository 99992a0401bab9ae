// The real game's frames without a keyboard: the shell's testable entry, Game::frame, driven by
// the benchmarks' key script with 12 ms between frames, so every frame runs an update step.
//
//   trudgemoor_frames [--frames N]            N frames, then one line of figures
//                     [--uncounted-frames W]  under callgrind: count the frames after the Wth
//                     [--window WxH]          the window resized to that before the first frame
//                     [--paced]               a rest after each frame, to 60 frames a second
//                     [--grab DIR]            saves what the window shows after every 40th
//                                             frame as DIR/frame-N.png, to compare two builds
//   trudgemoor_frames --steps N [--warmup W]  W update steps, then N more inside measuredSteps,
//                                             for callgrind to count (no frames drawn)
//
// Started from a folder holding res/, like the game.

#include "Game.hpp"
#include "KeyScript.hpp"
#include "Measure.hpp"
#include "SceneScale.hpp"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

long argument(int argc, char** argv, const std::string& name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return std::max(0L, std::atol(argv[i + 1]));
    return fallback;
}

bool hasFlag(int argc, char** argv, const std::string& name) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == name)
            return true;
    return false;
}

// Kept out of line: callgrind counts the instructions under this one function
// (--toggle-collect), which leaves out start-up and the warm-up steps.
[[gnu::noinline]] void measuredSteps(Game& game, long first, long count) {
    for (long step = first; step < first + count; ++step)
        game.updateStep(scriptedKeys(step), scriptedTime(step));
}

// One frame. Out of line, and named as in the baseline: callgrind counts only this function,
// in this thread (tools/callgrind-frames.sh), which leaves out the music's threads.
[[gnu::noinline]] void countedFrame(Game& game, long step) {
    game.frame(sf::milliseconds(12), scriptedTime(step), [step] { return scriptedKeys(step); });
}

// The window at `size`, as a player's resize leaves it: the X server's own event follows, and
// fits the scene to the same size again.
void resizeWindow(Game& game, bench::WindowSize size) {
    const sf::Vector2u wanted(size.width, size.height);
    if (game.getWindow().getSize() == wanted)
        return;
    game.getWindow().setSize(wanted);
    sf::Event resized;
    resized.type = sf::Event::Resized;
    resized.size = {size.width, size.height};
    game.handleEvent(resized);
}

// What the window shows now, as DIR/frame-N.png.
void grab(Game& game, const std::string& folder, long step) {
    sf::Texture shot;
    const sf::Vector2u size = game.getWindow().getSize();
    if (!shot.create(size.x, size.y))
        throw std::runtime_error("cannot grab the window");
    shot.update(game.getWindow());
    const std::string file = folder + "/frame-" + std::to_string(step) + ".png";
    if (!shot.copyToImage().saveToFile(file))
        throw std::runtime_error("cannot write " + file);
}

std::string textArgument(int argc, char** argv, const std::string& name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    return std::string();
}

int runFrames(bench::FrameClock& clock, bench::InstructionWindow& counting, int frames,
              bench::WindowSize size, bench::Pacer& pacer, const std::string& grabs) {
    Game game;
    resizeWindow(game, size);
    for (long step = 0; step < frames; ++step) {
        countedFrame(game, step);
        if (!grabs.empty() && step % 40 == 0)
            grab(game, grabs, step);
        if (step == 0)
            clock.firstFrameShown();
        counting.frameShown(static_cast<int>(step), frames);
        pacer.frameShown();
    }
    bench::print("game", clock.finish(frames));
    return 0;
}

int runSteps(long warmup, long steps) {
    Game game;
    for (long step = 0; step < warmup; ++step)
        game.updateStep(scriptedKeys(step), scriptedTime(step));
    measuredSteps(game, warmup, steps);
    std::printf("steps=%ld warmup=%ld\n", steps, warmup);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bench::FrameClock clock; // first, so start-up is timed from main's first line
    try {
        if (hasFlag(argc, argv, "--steps"))
            return runSteps(argument(argc, argv, "--warmup", 200),
                            argument(argc, argv, "--steps", 1000));
        bench::InstructionWindow counting(argc, argv);
        bench::Pacer pacer(hasFlag(argc, argv, "--paced"));
        return runFrames(
            clock, counting, bench::framesArgument(argc, argv, 2000),
            bench::windowArgument(argc, argv, {scene::windowWidth, scene::windowHeight}), pacer,
            textArgument(argc, argv, "--grab"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trudgemoor_frames: %s\n", error.what());
        return 1;
    }
}
