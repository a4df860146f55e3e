// The calendar folder; see calendar_folder.h.
#include "sync/calendar_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/atomic_file.h"

namespace kestal {
namespace {

// The suffix is compared as it stands, so "a.ics" is an item and "a.ICS" is not.
bool isItemName(std::string_view name) {
    return !name.starts_with('.') && name.ends_with(".ics") && name.size() > 4;
}

std::string inFolder(const std::string& folder, const std::string& href) {
    return folder + "/" + href;
}

// Folds the ASCII letters alone, whatever the locale; other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// The value of a content line: after the first colon outside a quoted parameter value.
std::string_view lineValue(std::string_view line) {
    // For UID;X="a:b":c the colon inside the quotes is passed over and the value is c. A line
    // without a colon outside quotes gives an empty value.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return line.substr(i + 1);
        }
    }
    return {};
}

std::string_view lineName(std::string_view line) {
    return line.substr(0, line.find_first_of(";:"));
}

// The character after a backslash is consumed with it, so \\n gives a backslash and an n, not a
// line feed. A lone backslash at the end stays.
std::string unescaped(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += next == 'n' || next == 'N' ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

FolderListing listCalendarFolder(const std::string& folder) {
    FolderListing listing;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        // A missing folder leaves exists false and error empty; one that is there but cannot be
        // opened sets both.
        listing.exists = errno != ENOENT;
        if (listing.exists) {
            listing.error = std::strerror(errno);
        }
        return listing;
    }
    listing.exists = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isItemName(entry->d_name)) {
            continue;
        }
        struct stat info {};
        // A link is examined itself, not its target, so it fails the regular-file test. A file
        // that vanished since readdir fails the fstatat and is left out.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            listing.entries.push_back({entry->d_name, fileStamp(fileIdentity(info))});
        }
    }
    ::closedir(dir);
    // readdir promises no order, and nothingToSync() compares this list with the state position by
    // position.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.href < b.href; });
    return listing;
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, bool ownOnly, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // The checks are made on the open descriptor, so they hold for the very file that is read,
    // even if its name passes to another file meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (ownOnly && info.st_uid != ::geteuid())) {
        ::close(fd);
        error = ownOnly ? "it is not a file of your own" : "it is not a regular file";
        return std::nullopt;
    }
    // A file of exactly maxBytes is accepted. With the limit for items the message says 1024 KB.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        error = "it is larger than " + std::to_string(maxBytes / 1024) + " KB";
        return std::nullopt;
    }
    // The size as seen above: a file that grows meanwhile is read only that far.
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    const ReadResult read = readUpTo(fd, bytes);
    ::close(fd);
    if (read.error != 0) {
        error = std::strerror(read.error);
        return std::nullopt;
    }
    // A file that shrank after the fstat gives fewer bytes; the zero bytes left over are cut off.
    bytes.resize(read.count);
    return bytes;
}

std::optional<std::string> readFolderItem(const std::string& folder, const std::string& href, std::string& error) {
    return readRegularFile(inFolder(folder, href), kMaxFolderItemBytes, false, error);
}

WriteResult writeFolderItem(const std::string& folder, const std::string& href, std::string_view bytes) {
    return writeFileAtomically(inFolder(folder, href),
                               std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool removeFolderItem(const std::string& folder, const std::string& href, std::string& error) {
    if (::unlink(inFolder(folder, href).c_str()) != 0 && errno != ENOENT) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// BEGIN:VCALENDAR leaves depth at 0, BEGIN:VEVENT makes it 1 and a BEGIN:VALARM inside makes it 2,
// so a UID of the alarm is ignored. END:VCALENDAR finds 0 again and leaves it there.
std::optional<std::string> itemUid(std::string_view text) {
    std::optional<std::string> uid;
    int depth = 0;     // inside VEVENT: 1; inside a component of the VEVENT: more
    std::string line;  // the content line being unfolded
    const auto take = [&](std::string_view l) {
        const std::string_view name = lineName(l);
        const std::string_view value = lineValue(l);
        if (equalsIgnoringCase(name, "BEGIN")) {
            if (depth > 0 || equalsIgnoringCase(value, "VEVENT")) {
                ++depth;
            }
        } else if (equalsIgnoringCase(name, "END")) {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 1 && equalsIgnoringCase(name, "UID")) {
            std::string found = unescaped(value);
            // Several VEVENTs may share one UID, as the changed occurrences of a repeating event
            // do; a second, different UID ends the search.
            if (uid && *uid != found) {
                return false;
            }
            uid = std::move(found);
        }
        return true;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view physical = text.substr(start, end - start);
        if (physical.ends_with('\r')) {
            physical.remove_suffix(1);
        }
        start = end + 1;
        // A line is complete when the next one does not continue it, so take() runs one line
        // behind: "UID:ab" and " cd" become UID:abcd.
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            line += physical.substr(1);
            continue;
        }
        if (!line.empty() && !take(line)) {
            return std::nullopt;
        }
        line = physical;
    }
    // The last line has no successor to push it out, so it is taken here.
    if (!line.empty() && !take(line)) {
        return std::nullopt;
    }
    if (uid && uid->empty()) {
        return std::nullopt;
    }
    return uid;
}

}  // namespace kestal
