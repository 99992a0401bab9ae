#include "GameFolder.hpp"

#include <windows.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The program's own path, in its long form: MAX_PATH is only where Windows' old limit was.
fs::path programPath() {
    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
               self.size() &&
           self.size() < 32768)
        self.resize(self.size() * 2);
    if (length == 0 || length == self.size())
        return {};
    self.resize(length);
    return fs::path(self);
}
} // namespace

void enterGameFolder(const ResourceFolderCheck& whole) {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    const fs::path program = programPath();
    if (error || program.empty())
        return; // the start-up check speaks for the working folder
    const fs::path folder = gameFolder(here, program, whole);
    if (folder != here)
        fs::current_path(folder, error);
}
