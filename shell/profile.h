// The user profile: the INI file $XDG_CONFIG_HOME/kestal/kestal.ini (default
// ~/.config/kestal/kestal.ini) with the sections [Kestal] and [PM_National]. Keys are kept
// exactly as the program names them, spaces included ("Data Location=/home/a/events.CAL").
// A write re-reads the file under a lock and changes only its own key, then replaces the file
// atomically, so two Kestal processes writing at once lose nothing. A profile that cannot be
// read counts as empty: every key is missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/atomic_file.h"

namespace kestal {

constexpr std::string_view kProfileApplication = "Kestal";
constexpr std::string_view kNationalApplication = "PM_National";

class Profile {
public:
    explicit Profile(std::string path);

    // $XDG_CONFIG_HOME/kestal/kestal.ini, or ~/.config/kestal/kestal.ini.
    static std::string defaultPath();

    const std::string& path() const { return m_path; }

    // The stored text of a key, or std::nullopt when the key (or the file) is missing.
    std::optional<std::string> queryString(std::string_view section, std::string_view key) const;

    // The key's text read as an integer the way the profile always has (leading blanks, an
    // optional sign and digits; anything else reads as 0); the default when the key is missing.
    int queryInt(std::string_view section, std::string_view key, int defaultValue) const;

    // Stores the key's text, creating the folder and the file when needed.
    WriteResult writeString(std::string_view section, std::string_view key, std::string_view value);

private:
    std::string m_path;
};

}  // namespace kestal
