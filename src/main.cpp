#include "AudioDevice.hpp"
#include "CommandLine.hpp"
#include "CommandLineOutput.hpp"
#include "Display.hpp"
#include "DisplayLoss.hpp"
#include "EndSignals.hpp"
#include "Game.hpp"
#include "GameFolder.hpp"
#include "HeapPolicy.hpp"
#include "NativePaths.hpp"
#include "ProcessLimits.hpp"
#include "RefusalDialog.hpp"
#include "ResourceFolder.hpp"
#include "Resources.hpp"
#include "Terminal.hpp"

#include <exception>
#include <iostream>
#include <new>
#include <sstream>

namespace {
// Every message names files or a display that the player's system chose: shown, never obeyed.
int stopWith(const std::string& message) {
    // Escaped first: the escapes' backslashes are not paths, and Windows' separators are not
    // escapes.
    std::cerr << "trudgemoor: " << withNativePaths(shownOnTerminal(message)) << '\n';
    showRefusal(withNativePaths(message));
    return exitStatus::cannotStart;
}
} // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed stderr would be taken by it.
    reopenClosedStandardStreams();
    returnLargeBlocksWhenFreed();
    // Answered before any window, display or sound is asked for.
    std::ostringstream out, err;
    if (const auto answered = answerArguments({argv + 1, argv + argc}, out, err)) {
        writeCommandLineAnswer(out.str(), err.str());
        return *answered;
    }
    // Before the window: a signal that comes as it appears ends the game as its close button
    // does, status 0. One that comes while the game loads is seen at its first frame.
    catchEndSignals();
    try {
        enterGameFolder(holdsNeededFiles);
        // Before any thread, window or GL driver: they are fitted to the process's limits, with
        // the pictures of the folder the game plays from.
        if (const std::string tooLittle = fitToProcessLimits(picturesBeyondOwnMb());
            !tooLittle.empty())
            return stopWith(tooLittle);
        // Before the Game: its window and pictures would make SFML abort without a display, or
        // crash on one without a usable OpenGL.
        requireDisplay();
        reportDisplayLoss();
        // Before the Game too: its music is the first sound object, and SFML would open the
        // device for it out loud.
        const bool sound = openAudioDevice();
        Game game(sound);
        if (!sound)
            std::cerr << "trudgemoor: no audio device; playing without sound\n";
        if (!game.getMusicTrouble().empty())
            std::cerr << "trudgemoor: " << withNativePaths(shownOnTerminal(game.getMusicTrouble()))
                      << '\n';
        game.run();
    } catch (const std::bad_alloc&) {
        return stopWith(
            "ran out of memory: no room left to start; close other programs or give the game "
            "more memory");
    } catch (const std::exception& error) {
        // No display, a picture or the font missing or empty, or a resource folder that cannot
        // be read: the message says which, and what to do.
        return stopWith(error.what());
    }
    return exitStatus::quit;
}
