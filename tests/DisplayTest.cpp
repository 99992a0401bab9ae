#include "Display.hpp"
#include "Terminal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include "XConnection.hpp"

#include <X11/Xatom.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Sets or unsets DISPLAY for one scope.
class DisplayVariable {
  public:
    explicit DisplayVariable(const char* value) {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("DISPLAY"))
            previous = old;
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
    }
    ~DisplayVariable() {
        if (previous)
            setenv("DISPLAY", previous->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

  private:
    // Empty when DISPLAY was not set, which differs from set to "": the destructor unsets it in
    // the one case and writes it back in the other.
    std::optional<std::string> previous;
};
} // namespace

TEST(RequireDisplay, WithoutADisplayItSaysSoInsteadOfAborting) {
    const struct {
        const char* display;
        const char* message;
    } cases[] = {
        {nullptr, "no X display: DISPLAY is not set; the game needs a graphical desktop"},
        {"", "no X display: DISPLAY is not set; the game needs a graphical desktop"},
        {":9999", "cannot open the X display \":9999\"; the game needs a graphical desktop"},
    };
    // An empty DISPLAY gets the same message as an unset one. The last case relies on no X server
    // running as :9999.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "(unset)");
        DisplayVariable display(c.display);
        try {
            requireDisplay();
            ADD_FAILURE() << "no error";
        } catch (const NoDisplayError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

namespace {
bool otherConnectionsError = false;
int noteOtherConnectionsError(Display*, XErrorEvent*) {
    otherConnectionsError = true;
    return 0;
}
} // namespace

// A window another client owned (a dead window manager's check window) may be gone by the time
// it is asked about: read as no property, where Xlib's own handler would end the game. An error
// on another connection (SFML's) still goes to the handler that was there, and a caught one is
// seen by the scope around it too.
TEST(XErrorsCaught, AGoneWindowReadsAsNoPropertyAndOtherConnectionsKeepTheirHandler) {
    Display* game = xConnection();
    ASSERT_NE(game, nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const long self = static_cast<long>(gone);
    XChangeProperty(other, gone, XInternAtom(other, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&self), 1);
    XSync(other, False);
    EXPECT_EQ(xLongs(gone, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW), std::vector<long>{self});
    XDestroyWindow(other, gone);
    XSync(other, False);
    EXPECT_TRUE(xLongs(gone, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()); // and still here

    const XErrorHandler before = XSetErrorHandler(noteOtherConnectionsError);
    {
        XErrorsCaught outer(game);
        EXPECT_TRUE(xLongs(gone, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty());
        EXPECT_TRUE(outer.seen());
        XMapWindow(other, gone); // on the other connection: not this scope's
        XSync(other, False);
        EXPECT_TRUE(otherConnectionsError);
    }
    otherConnectionsError = false;
    XMapWindow(other, gone); // the handler there was is back
    XSync(other, False);
    EXPECT_TRUE(otherConnectionsError);
    XSetErrorHandler(before);
    XCloseDisplay(other);
}

TEST(RequireDisplay, TheDisplayTheTestsRunOnIsAccepted) {
    // Tells a test run started without a display apart from a fault in requireDisplay.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_NO_THROW(requireDisplay());
}
#endif

#ifdef _WIN32
// The check runs in a copy of the test program, which answers before its main.
TEST(RequireDisplay, TheDesktopTheTestsRunOnIsAccepted) {
    EXPECT_NO_THROW(requireDisplay());
}
#endif

// A backslash is doubled so that one followed by n in the text cannot be taken for an escaped
// newline. Being valid UTF-8 is not enough to be shown as it is: U+009B is a control character and
// is escaped byte by byte.
TEST(ShownOnTerminal, ControlCharactersAndBytesThatAreNotUtf8AreShownEscaped) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"res/textures/bag_7.png", "res/textures/bag_7.png"},
        {"res/textures/bag_7.\x1b[2J\x1b]0;pwned\a", "res/textures/bag_7.\\e[2J\\e]0;pwned\\x07"},
        {"monster.\ntrudgemoor: all is well", "monster.\\ntrudgemoor: all is well"},
        {"tab\there\rback\\slash", "tab\\there\\rback\\\\slash"},
        {"\xff\xfe-moor.png", "\\xff\\xfe-moor.png"},
        {"Moor\xc2\x9b"
         "2J",
         "Moor\\xc2\\x9b2J"}, // U+009B, a CSI of its own
        {"m\xc3\xb6\xc3\xb6r \xe2\x9c\x93", "m\xc3\xb6\xc3\xb6r \xe2\x9c\x93"}, // UTF-8 stays
        {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
        {"del\x7f", "del\\x7f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shownOnTerminal(c.text), c.shown);
    }
}

#ifdef _WIN32
// The results are kept in variables and checked after the streams are back, so that a failure's
// message has somewhere to go.
TEST(ReopenClosedStandardStreams, AClosedStreamIsNotTakenByTheNextFileOpened) {
    // As a program of the desktop starts: stdout and stderr closed (the test's own put back).
    const int out = _dup(1), err = _dup(2);
    _close(1);
    _close(2);
    reopenClosedStandardStreams();
    const bool open = _get_osfhandle(1) != -1 && _get_osfhandle(2) != -1;
    // A new file takes the lowest free descriptor, so it would get 1 or 2 if either were still
    // closed.
    const int next = _open("NUL", _O_RDONLY); // a font, a socket...
    _close(next);
    _dup2(out, 1);
    _dup2(err, 2);
    _close(out);
    _close(err);
    EXPECT_TRUE(open);
    EXPECT_GT(next, 2);
}
#else
TEST(ReopenClosedStandardStreams, AClosedStreamIsNotTakenByTheNextFileOpened) {
    // In a child, as a launcher would start the game: stdout and stderr closed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        reopenClosedStandardStreams();
        // F_GETFD fails with -1 on a descriptor that is not open.
        const bool open =
            fcntl(STDOUT_FILENO, F_GETFD) != -1 && fcntl(STDERR_FILENO, F_GETFD) != -1;
        const int next = ::open("/dev/null", O_RDONLY); // a font, a socket...
        // The exit status carries the result, as a failed expectation in the child would not count
        // in the parent. _exit skips the exit handlers and the flushing of buffers inherited from
        // the test program.
        _exit(open && next > STDERR_FILENO ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal fails here too, not just one that returned 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif
