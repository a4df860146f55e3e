// The user profile: the INI file $XDG_CONFIG_HOME/kestal/kestal.ini (default
// ~/.config/kestal/kestal.ini) with the sections [Kestal] and [PM_National]. Keys are kept
// exactly as the program names them, spaces included ("Data Location=/home/a/events.CAL").
// A write re-reads the file under a lock and changes only its own keys, then replaces the file
// atomically, so two Kestal processes writing at once lose nothing; a write that would change
// nothing leaves the file untouched. A profile that cannot be
// read counts as empty: every key is missing. A damaged line counts as missing too; the lines
// around it still count, and a write keeps it as it stands.
//
// Values are one line of text each, taken as they stand after the first '=' (or ':') with the
// blanks around them dropped: a ';' or '#' inside a value is part of the value.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/atomic_file.h"

namespace kestal {

constexpr std::string_view kProfileApplication = "Kestal";
constexpr std::string_view kNationalApplication = "PM_National";

// A profile larger than this is not read (every key is missing) and not written.
constexpr size_t kMaxProfileSize = 1024 * 1024;

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config.
std::string configHome();

// The profile's text as the store sees it, for the store itself and its fuzz target.
using ProfileEntries = std::map<std::pair<std::string, std::string>, std::string, std::less<>>;

// The program's folder for state that outlives a run (recovery files, the sent alerts):
// $XDG_STATE_HOME/kestal when XDG_STATE_HOME is an absolute path, else ~/.local/state/kestal.
std::string stateFolder();

class Profile {
public:
    explicit Profile(std::string path);

    // $XDG_CONFIG_HOME/kestal/kestal.ini, or ~/.config/kestal/kestal.ini.
    static std::string defaultPath();

    const std::string& path() const { return m_path; }

    // The stored text of a key, or std::nullopt when the key (or the file) is missing.
    std::optional<std::string> queryString(std::string_view section, std::string_view key) const;

    // While one lives, the profile's queries read the file once, at the first of them, so that
    // settings read together come from one moment of the file and cost one read. A write
    // through this object reads the file again afterwards.
    class ReadingScope {
    public:
        explicit ReadingScope(const Profile& profile) : m_profile(profile) { ++m_profile.m_scopes; }
        ~ReadingScope() {
            if (--m_profile.m_scopes == 0) {
                m_profile.m_held.reset();
            }
        }
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;

    private:
        const Profile& m_profile;
    };

    // Why the profile exists but cannot be read ("/home/a/.config/kestal/kestal.ini: it is not a
    // regular file"); std::nullopt when it can be read or does not exist.
    std::optional<std::string> readProblem() const;

    // The key's text read as an integer the way the profile always has (leading blanks, an
    // optional sign and digits; anything else reads as 0); the default when the key is missing.
    // Values beyond the range of int are held at its ends.
    int queryInt(std::string_view section, std::string_view key, int defaultValue) const;

    // Stores the key's text, creating the folder and the file when needed. Fails, and leaves
    // the file as it was, when the value holds a line break or a NUL, when the file exists but
    // cannot be read (writing it would lose its other keys), or when it cannot be replaced.
    WriteResult writeString(std::string_view section, std::string_view key, std::string_view value);

    // Stores several keys of one section in one write of the file, and writes nothing when the file
    // already holds every value as given. A key that cannot be stored (a line break in its value)
    // is left out and its failure returned; the others are still written.
    struct ProfileValue {
        std::string_view key;
        std::string_view value;
    };
    WriteResult writeStrings(std::string_view section, std::span<const ProfileValue> values);

private:
    // The entries the current reading scope holds; std::nullopt inside one when the file
    // cannot be read.
    const std::optional<ProfileEntries>& heldEntries() const;

    std::string m_path;
    mutable int m_scopes = 0;
    mutable std::optional<std::optional<ProfileEntries>> m_held;
};

// Every (section, key) of the text with its value; of a key given twice the last counts.
ProfileEntries parseProfileText(std::string_view text);

// The text with the key set to the value: its first line in the section takes the new value and
// later lines of the same key are dropped; a missing key is added after the section's last key,
// a missing section at the end. Every other line stays byte for byte.
std::string setProfileKey(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value);

// The user's home folder: $HOME, else the password database's; empty when neither knows it.
std::string homeFolder();

// The profile's integer conversion of a stored text (see Profile::queryInt).
int profileInteger(std::string_view text);

}  // namespace kestal
