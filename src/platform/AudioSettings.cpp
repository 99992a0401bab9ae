/*
 * Tests the settings files reached through environment variables and edits those variables so that
 * OpenAL Soft passes over the ones that fail. The constructor's steps run in a fixed order, as
 * later ones read what earlier ones set. Refusals gather in `lines`; changes made through change()
 * are recorded in `saved`, which the destructor undoes. On Windows the constructor does nothing.
 */
#include "AudioSettings.hpp"

#include "Terminal.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {
// Why `path` is not to be read, or "" where it may be, or there is nothing there.
std::string settingsProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || status.type() == fs::file_type::not_found)
        return "";
    if (status.type() != fs::file_type::regular)
        return "not a regular file";
    const std::uintmax_t size = fs::file_size(path, error);
    // Exactly 1048576 bytes still passes; one byte more is refused.
    if (!error && size > largestAudioSettings)
        return std::to_string(size) + " bytes, more than the " +
               std::to_string(largestAudioSettings >> 20) + " MB such a file may be";
    return "";
}

// A variable set to an empty string counts as unset here.
[[maybe_unused]] std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

void set(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

// A path no file can be at, for a variable that must name no settings.
constexpr const char* nowhere = "/dev/null/none";
} // namespace

AudioSettingsBounded::AudioSettingsBounded() {
#ifndef _WIN32
    if (const std::optional<std::string> conf = variable("ALSOFT_CONF");
        conf && refused("ALSOFT_CONF=" + *conf, *conf))
        unsetenv("ALSOFT_CONF"); // the game's alone to read
    const std::optional<std::string> home = variable("HOME");
    if (home && refused("~/.alsoftrc", *home + "/.alsoftrc")) {
        if (!variable("XDG_CONFIG_HOME"))
            change("XDG_CONFIG_HOME", *home + "/.config");
        change("HOME", std::nullopt);
    }
    // Read only now, as the step above may just have set it to ~/.config.
    const std::optional<std::string> configHome = variable("XDG_CONFIG_HOME");
    const std::string userFolder = configHome ? *configHome : home ? *home + "/.config" : "";
    if (!userFolder.empty() && refused(userFolder + "/alsoft.conf", userFolder + "/alsoft.conf"))
        change("XDG_CONFIG_HOME", std::string(nowhere));
    if (const std::optional<std::string> dirs = variable("XDG_CONFIG_DIRS")) {
        std::string kept;
        bool left = false;
        // For "a:b" the entries are [0,1) and [2,3), then `from` is 4 and the loop ends; empty
        // entries are dropped.
        for (std::size_t from = 0; from <= dirs->size();) {
            const std::size_t to = std::min(dirs->find(':', from), dirs->size());
            const std::string dir = dirs->substr(from, to - from);
            if (!dir.empty() && refused(dir + "/alsoft.conf", dir + "/alsoft.conf"))
                left = true;
            else if (!dir.empty())
                kept += (kept.empty() ? "" : ":") + dir;
            from = to + 1;
        }
        // With no folder kept, a path is still needed: an empty list would mean the default,
        // /etc/xdg.
        if (left)
            change("XDG_CONFIG_DIRS", kept.empty() ? std::string(nowhere) : kept);
    }
#endif
}

AudioSettingsBounded::~AudioSettingsBounded() {
    // Newest first, as XDG_CONFIG_HOME can be changed twice: undoing ~/.config last leaves it
    // unset, as it was found.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        set(it->first, it->second);
}

void AudioSettingsBounded::change(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    // Asks getenv and not variable(), so that a variable found empty is put back empty, not unset.
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    set(name, value);
}

bool AudioSettingsBounded::refused(const std::string& shown, const std::string& path) {
    const std::string problem = settingsProblem(path);
    if (!problem.empty())
        lines.push_back("the sound library's settings " + shownOnTerminal(shown) +
                        " are not read (" + problem + ")");
    return !problem.empty();
}
