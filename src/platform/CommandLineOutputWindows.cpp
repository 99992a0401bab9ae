#include "CommandLineOutput.hpp"

#include <windows.h>

#include <utility>

namespace {
std::wstring wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                        length);
    return converted;
}

// A file or pipe the starter put in place of a stream (trudgemoor --help > usage.txt).
bool redirected(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void writeTo(HANDLE handle, const std::string& text) {
    DWORD written = 0;
    for (std::size_t at = 0; at < text.size(); at += written)
        if (!WriteFile(handle, text.data() + at, static_cast<DWORD>(text.size() - at), &written,
                       nullptr) ||
            written == 0)
            return;
}

// In UTF-16, as a console's code page may not be UTF-8.
void writeToConsole(HANDLE console, const std::string& text) {
    const std::wstring shown = wide(text);
    DWORD written = 0;
    WriteConsoleW(console, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
}
} // namespace

void writeCommandLineAnswer(const std::string& out, const std::string& err) {
    // Each stream where its starter put it: a file or pipe, or a console it shares.
    const auto givenConsole = [](DWORD stream) {
        DWORD mode = 0;
        return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
    };
    const auto given = [&](DWORD stream, const std::string& text) {
        return text.empty() || redirected(stream) || givenConsole(stream);
    };
    const auto write = [&](DWORD stream, const std::string& text) {
        if (givenConsole(stream))
            writeToConsole(GetStdHandle(stream), text);
        else
            writeTo(GetStdHandle(stream), text);
    };
    if (given(STD_OUTPUT_HANDLE, out) && given(STD_ERROR_HANDLE, err)) {
        write(STD_OUTPUT_HANDLE, out);
        write(STD_ERROR_HANDLE, err);
        return;
    }
    // A program of the desktop started from a console is not given it: it asks to share it
    // (a process that has one already is refused, and may use it all the same).
    if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            for (const auto& [stream, text] :
                 {std::pair{STD_OUTPUT_HANDLE, &out}, std::pair{STD_ERROR_HANDLE, &err}}) {
                if (redirected(stream))
                    writeTo(GetStdHandle(stream), *text);
                else
                    writeToConsole(console, *text);
            }
            CloseHandle(console);
            return;
        }
    }
    // Started from Explorer or a shortcut: nowhere to write but a box.
    const bool refused = !err.empty();
    std::string text = refused ? err : out;
    const std::string prefix = "trudgemoor: ";
    if (text.compare(0, prefix.size(), prefix) == 0)
        text.erase(0, prefix.size());
    MessageBoxW(nullptr, wide(text).c_str(), L"Trudgemoor",
                MB_OK | (refused ? MB_ICONWARNING : MB_ICONINFORMATION));
}
