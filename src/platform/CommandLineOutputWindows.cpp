#include "CommandLineOutput.hpp"

#include <windows.h>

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

// Text as the console shows it: with CR LF, in UTF-16 (a console's code page may not be UTF-8).
void writeToConsole(HANDLE console, const std::string& text) {
    std::string lines;
    for (const char c : text)
        lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::wstring shown = wide(lines);
    DWORD written = 0;
    WriteConsoleW(console, shown.data(), static_cast<DWORD>(shown.size()), &written, nullptr);
}
} // namespace

void writeCommandLineAnswer(const std::string& out, const std::string& err) {
    const bool outRedirected = out.empty() || redirected(STD_OUTPUT_HANDLE);
    const bool errRedirected = err.empty() || redirected(STD_ERROR_HANDLE);
    if (outRedirected && errRedirected) {
        writeTo(GetStdHandle(STD_OUTPUT_HANDLE), out);
        writeTo(GetStdHandle(STD_ERROR_HANDLE), err);
        return;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console =
            CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            // The prompt the console already showed: the answer starts on a line of its own.
            writeToConsole(console, "\n");
            outRedirected ? writeTo(GetStdHandle(STD_OUTPUT_HANDLE), out)
                          : writeToConsole(console, out);
            errRedirected ? writeTo(GetStdHandle(STD_ERROR_HANDLE), err)
                          : writeToConsole(console, err);
            CloseHandle(console);
            FreeConsole();
            return;
        }
        FreeConsole();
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
