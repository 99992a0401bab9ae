/*
 * Turns the UTF-8 message into UTF-16, which MessageBoxW takes, and blocks until the box is
 * closed.
 */
#include "RefusalDialog.hpp"

#include <windows.h>

void showRefusal(const std::string& message) {
    // Given no buffer, this call only counts the wide characters needed.
    const int length = MultiByteToWideChar(CP_UTF8, 0, message.data(),
                                           static_cast<int>(message.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), text.data(),
                        length);
    MessageBoxW(nullptr, text.c_str(), L"Trudgemoor", MB_OK | MB_ICONERROR);
}
