#include "Display.hpp"

#include "XConnection.hpp"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Makes a direct context current on a small unmapped window, as SFML will for its own window, and
// asks it for its version. Returns why it could not, or nothing.
std::string openGLProblem(Display* display) {
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase))
        return "no GLX";
    const int screen = DefaultScreen(display);
    // SFML asks for a 32-bit window and makes it with a visual of that depth, which X refuses on
    // a screen of fewer colours (BadMatch) or SFML does not survive (at 8 bits).
    if (DefaultDepth(display, screen) < 24)
        return std::to_string(DefaultDepth(display, screen)) + "-bit colour, not 24";
    int attributes[] = {
        GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
    XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
    if (!visual)
        return "no true-colour OpenGL visual";
    XErrorsCaught errors(display); // noted, not fatal
    std::string problem;
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    if (!context || errors.seen())
        problem = "no OpenGL context can be made";
    else if (!glXIsDirect(display, context))
        problem = "only indirect OpenGL";
    Window window = 0;
    Colormap colours = 0;
    if (problem.empty()) {
        const Window root = RootWindow(display, screen);
        colours = XCreateColormap(display, root, visual->visual, AllocNone);
        XSetWindowAttributes set{};
        set.colormap = colours;
        set.border_pixel = 0;
        window = XCreateWindow(display, root, 0, 0, 1, 1, 0, visual->depth, InputOutput,
                               visual->visual, CWColormap | CWBorderPixel, &set);
        if (!glXMakeCurrent(display, window, context) || errors.seen() || !glGetString(GL_VERSION))
            problem = "no OpenGL context can be used";
        glXMakeCurrent(display, None, nullptr);
    }
    if (context)
        glXDestroyContext(display, context);
    if (window)
        XDestroyWindow(display, window);
    if (colours)
        XFreeColormap(display, colours);
    XFree(visual);
    return problem;
}
} // namespace

namespace {
// Runs the check in a child process with a connection of its own, so that whatever a driver
// does there (crash, keep threads, take address space) stays out of the game. Called before the
// game has threads of its own.
std::string openGLProblemChecked(const char* name) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return "";
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return ""; // no check: SFML tries as it always did
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // One rendering thread is enough to answer: Mesa's software renderer would otherwise
        // start one per core for a check that draws nothing.
        setenv("LP_NUM_THREADS", "1", 0);
        Display* own = XOpenDisplay(name);
        const std::string problem = own ? openGLProblem(own) : "the check could not connect";
        const ssize_t written = write(pipeEnds[1], problem.data(), problem.size());
        _exit(written == static_cast<ssize_t>(problem.size()) ? 0 : 1); // no exit handlers, no
                                                                        // leak check
    }
    close(pipeEnds[1]);
    std::string problem;
    char buffer[256];
    // A bound for a driver that never answers; under valgrind the check alone takes tens of
    // seconds.
    constexpr int patience = 1200; // × 50 ms: a minute
    int waited = 0;
    for (; waited < patience;) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        const int polled = poll(&ready, 1, 50);
        if (polled == 0) {
            ++waited;
            continue;
        }
        const ssize_t got = polled < 0 ? -1 : read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        problem.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    // The pipe closes as the child ends, so once it has, the wait is short.
    int status = 0;
    if (waited == patience) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return "the check of its OpenGL did not end within a minute";
    }
    waitpid(child, &status, 0);
    // A check that crashed tells nothing for sure: under a memory limit the driver crashes
    // there for want of memory, and the game should say so when it runs out (SFML tries as
    // before). The displays SFML crashed on are refused above before any context is made.
    if (WIFSIGNALED(status))
        return "";
    return problem;
}
} // namespace

void requireDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw NoDisplayError(
            "no X display: DISPLAY is not set; the game needs a graphical desktop");
    // Kept open for the whole run: an X server whose last client leaves resets, and would drop
    // the window's own connection if it came in at that moment, making SFML abort after all.
    static Display* display = nullptr;
    if (!display)
        display = XOpenDisplay(name);
    if (!display)
        throw NoDisplayError("cannot open the X display \"" + std::string(name) +
                             "\"; the game needs a graphical desktop");
    // Checked once: a display that passed stays as it was.
    static const std::string problem = openGLProblemChecked(name);
    if (!problem.empty())
        throw NoDisplayError("the X display \"" + std::string(name) +
                             "\" offers no usable OpenGL (" + problem +
                             "); the game needs a desktop with OpenGL");
}
