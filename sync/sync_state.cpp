// The state file of the sync; see sync_state.h.
#include "sync/sync_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/fingerprint.h"
#include "sync/calendar_folder.h"

namespace kestal {
namespace {

constexpr std::string_view kHeader = "kestal-sync 1";
constexpr std::string_view kFolderPrefix = "folder ";
constexpr std::string_view kPassed = "passed";
// Far more than the lines of a full database and the items beside it.
constexpr size_t kMaxStateBytes = 16 * 1024 * 1024;

std::string encoded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c < '!' || c > '~' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

bool decoded(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) {
            return false;
        }
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) {
            return false;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

template <typename Number>
bool number(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool parseEntry(std::string_view line, SyncEntry& entry) {
    const std::vector<std::string_view> w = words(line);
    if (w.size() != 8 || w[0].empty()) {
        return false;
    }
    entry.key = std::string(w[0]);
    entry.passed = w[1] == kPassed;
    if (!entry.passed && !number(w[1], entry.recordFingerprint, 16)) {
        return false;
    }
    return number(w[2], entry.fileFingerprint, 16) && number(w[3], entry.stamp.inode) &&
           number(w[4], entry.stamp.size) && number(w[5], entry.stamp.seconds) &&
           number(w[6], entry.stamp.nanoseconds) && decoded(w[7], entry.href) && !entry.href.empty();
}

}  // namespace

FileStamp fileStamp(const FileIdentity& identity) {
    return {static_cast<uint64_t>(identity.inode), identity.size, identity.modifiedSeconds,
            identity.modifiedNanoseconds};
}

StateRead parseSyncState(std::string_view text, SyncState& state) {
    state = SyncState{};
    if (text.empty()) {
        return StateRead::Missing;
    }
    SyncState read;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            return StateRead::Damaged;  // the last line is cut short
        }
        const std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        if (lineNumber == 0) {
            if (line != kHeader) {
                return StateRead::Damaged;
            }
        } else if (lineNumber == 1) {
            if (!line.starts_with(kFolderPrefix) || !decoded(line.substr(kFolderPrefix.size()), read.folder) ||
                read.folder.empty()) {
                return StateRead::Damaged;
            }
        } else {
            SyncEntry entry;
            if (!parseEntry(line, entry)) {
                return StateRead::Damaged;
            }
            read.entries.push_back(std::move(entry));
        }
        ++lineNumber;
    }
    if (lineNumber < 2) {
        return StateRead::Damaged;
    }
    state = std::move(read);
    return StateRead::Read;
}

std::string syncStateText(const SyncState& state) {
    std::string text(kHeader);
    text += '\n';
    text += kFolderPrefix;
    text += encoded(state.folder);
    text += '\n';
    for (const SyncEntry& e : state.entries) {
        text += e.key;
        text += ' ';
        text += e.passed ? std::string(kPassed) : fingerprintHex(e.recordFingerprint);
        text += ' ';
        text += fingerprintHex(e.fileFingerprint);
        text += ' ' + std::to_string(e.stamp.inode) + ' ' + std::to_string(e.stamp.size) + ' ' +
                std::to_string(e.stamp.seconds) + ' ' + std::to_string(e.stamp.nanoseconds) + ' ';
        text += encoded(e.href);
        text += '\n';
    }
    return text;
}

std::string syncStatePath(const std::string& databasePath) {
    const std::filesystem::path target(resolveLinks(databasePath));
    const std::filesystem::path name = "." + target.filename().string() + ".sync";
    return (target.parent_path() / name).string();
}

StateRead readSyncState(const std::string& path, SyncState& state, std::string& problem) {
    state = SyncState{};
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        return StateRead::Missing;
    }
    std::string error;
    const std::optional<std::string> text = readRegularFile(path, kMaxStateBytes, true, error);
    if (!text) {
        problem = path + ": " + error;
        return StateRead::Damaged;
    }
    if (parseSyncState(*text, state) != StateRead::Read) {
        problem = path + ": it is damaged";
        return StateRead::Damaged;
    }
    return StateRead::Read;
}

WriteResult writeSyncState(const std::string& path, const SyncState& state, std::string_view previousText,
                           bool& written) {
    written = false;
    const std::string text = syncStateText(state);
    if (text == previousText) {
        return {true, {}};
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            return {false, "it is not a file of your own, so it is not replaced"};
        }
        if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0600) != 0) {
            return {false, std::strerror(errno)};
        }
    } else {
        // Made private before the first byte: the replacement keeps the mode of the file it replaces.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            return {false, std::strerror(errno)};
        }
        ::close(fd);
    }
    WriteResult result =
        writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    written = result.ok;
    return result;
}

}  // namespace kestal
