#include "Display.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <string>

namespace {
// Makes a context current on a small hidden window, as SFML will for its own window, and asks
// it for its version. Returns why it could not, or nothing.
std::string openGLProblem() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"TrudgemoorOpenGLCheck";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                  nullptr, instance, nullptr);
    if (!window)
        return "no window can be made";
    std::string problem;
    HDC device = GetDC(window);
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    const int format = device ? ChoosePixelFormat(device, &wanted) : 0;
    PIXELFORMATDESCRIPTOR chosen{};
    if (!format || !DescribePixelFormat(device, format, sizeof chosen, &chosen))
        problem = "no OpenGL pixel format";
    else if (chosen.cRedBits < 8 || chosen.cGreenBits < 8 || chosen.cBlueBits < 8)
        problem = std::to_string(chosen.cColorBits) + "-bit colour, not 24";
    else if (!SetPixelFormat(device, format, &chosen))
        problem = "no OpenGL pixel format can be set";
    HGLRC context = nullptr;
    if (problem.empty() && !(context = wglCreateContext(device)))
        problem = "no OpenGL context can be made";
    if (context) {
        if (!wglMakeCurrent(device, context) || !glGetString(GL_VERSION))
            problem = "no OpenGL context can be used";
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    if (device)
        ReleaseDC(window, device);
    DestroyWindow(window);
    return problem;
}

// The check runs in a copy of this very program started with this variable set: a crashing
// driver then takes down only the copy. The copy answers on its standard output and ends before
// main, so it also works from any program this library is linked into (the tests too).
constexpr const wchar_t* checkVariable = L"TRUDGEMOOR_OPENGL_CHECK";

const bool answeredAsTheCheck = [] {
    if (GetEnvironmentVariableW(checkVariable, nullptr, 0) == 0)
        return false;
    const std::string problem = openGLProblem();
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), problem.data(), static_cast<DWORD>(problem.size()),
              &written, nullptr);
    ExitProcess(written == problem.size() ? 0 : 1);
}();

std::string openGLProblemChecked() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return ""; // no check: SFML tries as it always did
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return "";
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = writeEnd;
    startup.hStdError = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION child{};
    SetEnvironmentVariableW(checkVariable, L"1");
    const bool started = CreateProcessW(self, nullptr, nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(checkVariable, nullptr);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return "";
    }
    std::string problem;
    // A bound for a driver that never answers.
    constexpr DWORD patience = 60000; // ms
    const bool ended = WaitForSingleObject(child.hProcess, patience) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(child.hProcess, 1);
    char buffer[256];
    DWORD got = 0;
    while (ended && ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        problem.append(buffer, got);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(readEnd);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
    if (!ended)
        return "the check of its OpenGL did not end within a minute";
    // A check that crashed tells nothing for sure (a driver short of memory): SFML tries as
    // before.
    if (status != 0)
        return "";
    return problem;
}
} // namespace

void requireDisplay() {
    (void)answeredAsTheCheck;
    // Checked once: a desktop that passed stays as it was.
    static const std::string problem = openGLProblemChecked();
    if (!problem.empty())
        throw NoDisplayError("the desktop offers no usable OpenGL (" + problem +
                             "); the game needs a graphics driver with OpenGL");
}
