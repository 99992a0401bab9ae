#include "GameFolder.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

void enterGameFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory("res", error))
        return;
    // The long form of the program's path: MAX_PATH is only where Windows' old limit was.
    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
               self.size() &&
           self.size() < 32768)
        self.resize(self.size() * 2);
    if (length == 0 || length == self.size())
        return;
    self.resize(length);
    const fs::path folder = fs::path(self).parent_path();
    // Without res/ there either, the start-up check says what to do from where the game was.
    if (fs::is_directory(folder / "res", error))
        fs::current_path(folder, error);
}
