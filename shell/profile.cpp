// The user profile store; see profile.h. inih reads the text; the writer below edits the text
// line by line and tells lines apart exactly as inih does, so that what it writes is what the
// next read finds.
#include "shell/profile.h"

#include <fcntl.h>
#include <ini.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "core/file_lock.h"

namespace kestal {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// inih keeps the first 49 bytes of a section's name.
constexpr size_t kSectionNameLimit = 49;

// inih's defaults cut long lines and take "a ;b" as a value with a comment and an indented line
// as the continuation of the key before it; none of that suits paths, so all three are off.
void configureParser() {
    static std::once_flag once;
    std::call_once(once, [] {
        ini_use_stack = false;
        ini_allow_realloc = true;
        ini_max_line = static_cast<int>(kMaxProfileSize) + 3;
        ini_allow_inline_comments = false;
        ini_allow_multiline = false;
    });
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view strip(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One line of the text with its line break ("\n", or nothing on a last line without one).
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// What a line says, for the line as inih sees it: up to its first NUL, without the byte order
// mark on the first line.
std::string_view visiblePart(std::string_view line, bool firstLine) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    line = line.substr(0, line.find('\0'));
    if (firstLine && line.starts_with(kByteOrderMark)) {
        line.remove_prefix(kByteOrderMark.size());
    }
    return line;
}

struct LineMeaning {
    enum Kind { kOther, kSection, kKey } kind = kOther;
    std::string_view name;
};

LineMeaning meaningOf(std::string_view line, bool firstLine) {
    const std::string_view text = strip(visiblePart(line, firstLine));
    if (text.empty() || text.front() == ';' || text.front() == '#') {
        return {};
    }
    if (text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        return {LineMeaning::kSection, text.substr(1, std::min(close - 1, kSectionNameLimit))};
    }
    const size_t separator = text.find_first_of("=:");
    if (separator == std::string_view::npos) {
        return {};
    }
    return {LineMeaning::kKey, strip(text.substr(0, separator))};
}

int storeEntry(void* user, const char* section, const char* key, const char* value) {
    auto& entries = *static_cast<ProfileEntries*>(user);
    entries[{section, key}] = value;
    return 1;
}

std::string_view lineBreakOf(std::string_view line) {
    if (line.ends_with("\r\n")) {
        return "\r\n";
    }
    return line.ends_with('\n') ? "\n" : "";
}

enum class FileState { kMissing, kRead, kUnreadable };

FileState readProfileFile(const std::string& path, std::string& text, std::string* why = nullptr) {
    text.clear();
    const auto unreadable = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return FileState::kUnreadable;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? FileState::kMissing : unreadable(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return unreadable("it is not a regular file");
    }
    if (static_cast<uintmax_t>(info.st_size) > kMaxProfileSize) {
        return unreadable("it holds " + std::to_string(info.st_size) + " bytes, more than the " +
                          std::to_string(kMaxProfileSize) + " a profile may hold");
    }
    if (!readWholeFile(path, text)) {
        const int error = errno;
        return unreadable(error != 0 ? std::strerror(error) : "it cannot be read");
    }
    if (text.size() > kMaxProfileSize) {
        text.clear();
        return unreadable("it holds more than the " + std::to_string(kMaxProfileSize) + " bytes a profile may hold");
    }
    return FileState::kRead;
}

// Names the writer can store so that a read finds them again under the same name.
bool storableKey(std::string_view key) {
    return !key.empty() && strip(key) == key && key.find_first_of("=:\r\n") == std::string_view::npos &&
           key.find('\0') == std::string_view::npos && key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool storableSection(std::string_view section) {
    return !section.empty() && section.size() <= kSectionNameLimit &&
           section.find_first_of("]\r\n") == std::string_view::npos && section.find('\0') == std::string_view::npos;
}

}  // namespace

ProfileEntries parseProfileText(std::string_view text) {
    configureParser();
    // inih reads C strings: a NUL ends the line for it, and the rest of the line is dropped here
    // the same way the writer drops it, so both see the same lines.
    std::string visible;
    visible.reserve(text.size());
    const auto lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const bool hasBreak = line.ends_with('\n');
        if (hasBreak) {
            line.remove_suffix(1);
        }
        visible += line.substr(0, line.find('\0'));
        if (hasBreak) {
            visible += '\n';
        }
    }
    ProfileEntries entries;
    ini_parse_string(visible.c_str(), storeEntry, &entries);
    return entries;
}

std::string setProfileKey(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
    const auto lines = splitLines(text);
    std::string_view current;  // inih's section before the first header
    std::optional<size_t> replaced;
    std::optional<size_t> lastOfSection;
    std::vector<bool> dropped(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineMeaning meaning = meaningOf(lines[i], i == 0);
        if (meaning.kind == LineMeaning::kSection) {
            current = meaning.name;
        }
        if (current != section || meaning.kind == LineMeaning::kOther) {
            continue;
        }
        lastOfSection = i;
        if (meaning.kind == LineMeaning::kKey && meaning.name == key) {
            if (replaced) {
                dropped[i] = true;
            } else {
                replaced = i;
            }
        }
    }

    std::string entry = std::string(key) + "=" + std::string(value);
    std::string result;
    result.reserve(text.size() + entry.size() + section.size() + 8);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (dropped[i]) {
            continue;
        }
        if (replaced == i) {
            if (i == 0 && line.starts_with(kByteOrderMark)) {
                result += kByteOrderMark;
            }
            result += entry;
            result += lineBreakOf(line);
            continue;
        }
        result += line;
        if (!replaced && lastOfSection == i) {
            const std::string_view lineBreak = lineBreakOf(line);
            if (lineBreak.empty()) {
                result += '\n';
            }
            result += entry;
            result += lineBreak.empty() ? "\n" : lineBreak;
        }
    }
    if (!replaced && !lastOfSection) {
        if (!result.empty() && !result.ends_with('\n')) {
            result += '\n';
        }
        if (!result.empty()) {
            result += '\n';
        }
        result += "[" + std::string(section) + "]\n" + entry + "\n";
    }
    return result;
}

int profileInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        return static_cast<int>(-value);
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

Profile::Profile(std::string path) : m_path(std::move(path)) {}

std::string configHome() {
    // A relative XDG_CONFIG_HOME is not valid and is ignored, as the base directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return config;
    }
    return homeFolder() + "/.config";
}

std::string stateFolder() {
    // A relative XDG_STATE_HOME is ignored, as for the configuration folder.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
        return std::string(state) + "/kestal";
    }
    return homeFolder() + "/.local/state/kestal";
}

std::string homeFolder() {
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        return env;
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string Profile::defaultPath() {
    return configHome() + "/kestal/kestal.ini";
}

const std::optional<ProfileEntries>& Profile::heldEntries() const {
    if (!m_held) {
        std::string text;
        m_held.emplace(readProfileFile(m_path, text) == FileState::kRead
                           ? std::optional<ProfileEntries>(parseProfileText(text))
                           : std::nullopt);
    }
    return *m_held;
}

std::optional<std::string> Profile::queryString(std::string_view section, std::string_view key) const {
    std::optional<ProfileEntries> read;
    if (m_scopes == 0) {
        std::string text;
        if (readProfileFile(m_path, text) == FileState::kRead) {
            read = parseProfileText(text);
        }
    }
    const std::optional<ProfileEntries>& entries = m_scopes > 0 ? heldEntries() : read;
    if (!entries) {
        return std::nullopt;
    }
    const auto found = entries->find(std::pair<std::string, std::string>(section, key));
    if (found == entries->end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> Profile::readProblem() const {
    std::string text;
    std::string why;
    if (readProfileFile(m_path, text, &why) != FileState::kUnreadable) {
        return std::nullopt;
    }
    return m_path + ": " + why;
}

int Profile::queryInt(std::string_view section, std::string_view key, int defaultValue) const {
    const auto text = queryString(section, key);
    return text ? profileInteger(*text) : defaultValue;
}

WriteResult Profile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const ProfileValue only[] = {{key, value}};
    return writeStrings(section, only);
}

WriteResult Profile::writeStrings(std::string_view section, std::span<const ProfileValue> values) {
    WriteResult first{true, {}};
    std::vector<ProfileValue> storable;
    for (const ProfileValue& entry : values) {
        WriteResult problem{true, {}};
        if (!storableSection(section) || !storableKey(entry.key)) {
            problem = {false, "The key cannot be stored in the profile"};
        } else if (entry.value.find_first_of("\r\n") != std::string_view::npos ||
                   entry.value.find('\0') != std::string_view::npos) {
            problem = {false, "A profile value cannot hold a line break"};
        } else {
            storable.push_back(entry);
        }
        if (!problem && first) {
            first = problem;
        }
    }
    const auto withValues = [&](std::string text) {
        for (const ProfileValue& entry : storable) {
            text = setProfileKey(text, section, entry.key, entry.value);
        }
        return text;
    };
    // A profile that already holds every value is left as it is, lock file and all: rewriting it
    // would wake whatever backs up or syncs the user's configuration.
    std::string text;
    const auto holdsEveryValue = [&] {
        const ProfileEntries entries = parseProfileText(text);
        return std::all_of(storable.begin(), storable.end(), [&](const ProfileValue& entry) {
            const auto found = entries.find(std::pair<std::string, std::string>(section, entry.key));
            return found != entries.end() && found->second == entry.value;
        });
    };
    if (storable.empty() || (readProfileFile(m_path, text) == FileState::kRead && holdsEveryValue())) {
        return first;
    }
    const std::filesystem::path folder = std::filesystem::path(m_path).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return {false, error.message()};
        }
    }
    // Held only for a read and a write of a small file, so waiting has no limit.
    const FileLock lock = FileLock::onLockFile(m_path + ".lock", kWaitForever);
    if (!lock.held()) {
        return {false, lock.error()};
    }
    if (readProfileFile(m_path, text) == FileState::kUnreadable) {
        return {false, "The profile cannot be read"};
    }
    const std::string updated = withValues(text);
    m_held.reset();  // a reading scope reads the file as written
    const WriteResult written = writeFileAtomically(
        m_path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(updated.data()), updated.size()));
    return written ? first : written;
}

}  // namespace kestal
