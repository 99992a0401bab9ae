#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The largest settings file OpenAL Soft is let read; its own are a few KB.
constexpr unsigned long long largestAudioSettings = 1ull << 20;

// For one scope, the environment OpenAL Soft finds its settings files by, without those that are
// not regular files of at most largestAudioSettings bytes: it reads a file line by line whatever
// it is, so ALSOFT_CONF=/dev/zero took 16.4 GB in 44 s, and a named pipe would hold the start
// for ever. ALSOFT_CONF is unset for good; for the scope, HOME is unset (~/.alsoftrc; its
// ~/.config then named by XDG_CONFIG_HOME), XDG_CONFIG_HOME pointed at nothing (its
// alsoft.conf), and the folders of such files left out of XDG_CONFIG_DIRS. Linux only: on
// Windows OpenAL Soft reads its settings from the user's AppData.
class AudioSettingsBounded {
  public:
    AudioSettingsBounded();
    ~AudioSettingsBounded();
    AudioSettingsBounded(const AudioSettingsBounded&) = delete;
    AudioSettingsBounded& operator=(const AudioSettingsBounded&) = delete;

    // A line for each file left unread, naming it and why, as the player is told.
    const std::vector<std::string>& refusals() const { return lines; }

  private:
    void change(const char* name, const std::optional<std::string>& value);
    bool refused(const std::string& shown, const std::string& path);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::vector<std::string> lines;
};
