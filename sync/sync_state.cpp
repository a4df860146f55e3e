// The state file of the sync; see sync_state.h.
#include "sync/sync_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/file_lock.h"
#include "core/fingerprint.h"
#include "sync/calendar_folder.h"

namespace kestal {
namespace {

// Turns the sync's remembered state into lines of text and back, and keeps that text in a private
// file. Reading goes in stages: the file's bytes are fetched, scanSyncState splits them into views
// that point into the text, and parseSyncState copies the views into owned entries with their file
// names decoded. Writing builds the whole text and replaces the file only when it differs from the
// text the caller passes. Reader and writer must agree on field order and escaping, because one
// line that does not fit makes the whole state count as damaged.
constexpr std::string_view kHeader = "kestal-sync 1";
constexpr std::string_view kFolderPrefix = "folder ";
constexpr std::string_view kPassed = "passed";
// Far more than the lines of a full database and the items beside it.
constexpr size_t kMaxStateBytes = 16 * 1024 * 1024;

std::string encoded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // A blank would split a field and a newline a line, and '%' starts an escape, so all three
        // are escaped: "my cal%.ics" becomes "my%20cal%25.ics". Bytes from 0x80 up are caught
        // whether char is signed (negative, so below '!') or unsigned (above '~').
        if (c < '!' || c > '~' || c == '%') {
            char hex[4];
            // The cast keeps a signed char from widening to eight digits: 0xFC must print as %FC,
            // not as the first two digits of FFFFFFFC. Four bytes hold '%', two digits and the
            // terminator.
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

bool decoded(std::string_view text, std::string& out) {
    if (text.find('%') == std::string_view::npos) {
        out.assign(text);
        return true;
    }
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two digits must follow the '%': "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41"
        // passes and gives 'A'.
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

// The whole text must be the number: from_chars stops at the first character that does not fit, so
// the end pointer catches "12x". An empty field and a value out of Number's range fail too.
template <typename Number>
bool number(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The next blank-separated field of the line; empty when there is none.
std::string_view nextField(std::string_view& line) {
    const size_t space = line.find(' ');
    const std::string_view field = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    return field;
}

bool parseEntry(std::string_view line, SyncEntryView& entry) {
    entry.key = nextField(line);
    const std::string_view record = nextField(line);
    if (entry.key.empty()) {
        return false;
    }
    entry.passed = record == kPassed;
    if (!entry.passed && !number(record, entry.recordFingerprint, 16)) {
        return false;
    }
    // The && chain takes the fields strictly from left to right, in the order syncStateText writes
    // them. Two blanks in a row give an empty field, which number refuses.
    const bool read = number(nextField(line), entry.fileFingerprint, 16) &&
                      number(nextField(line), entry.stamp.inode) && number(nextField(line), entry.stamp.size) &&
                      number(nextField(line), entry.stamp.seconds) && number(nextField(line), entry.stamp.nanoseconds);
    entry.encodedHref = nextField(line);
    return read && line.empty() && !entry.encodedHref.empty();
}

}  // namespace

FileStamp fileStamp(const FileIdentity& identity) {
    return {static_cast<uint64_t>(identity.inode), identity.size, identity.modifiedSeconds,
            identity.modifiedNanoseconds};
}

bool hrefIs(const SyncEntryView& entry, std::string_view href) {
    // encoded writes '%' itself as %25, so a name without any '%' was stored unchanged and can be
    // compared without building a string.
    if (entry.encodedHref.find('%') == std::string_view::npos) {
        return entry.encodedHref == href;
    }
    std::string name;
    return decoded(entry.encodedHref, name) && name == href;
}

// The views point into text, so the text must stay alive and unchanged as long as entries is used.
// After Damaged, folder and entries may hold what was read before the bad line. Escapes in the
// file names are not checked here; decoded does that later.
StateRead scanSyncState(std::string_view text, std::string& folder, std::vector<SyncEntryView>& entries) {
    folder.clear();
    entries.clear();
    if (text.empty()) {
        return StateRead::Missing;
    }
    entries.reserve(text.size() / 100);  // a line is about 150 bytes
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
            if (!line.starts_with(kFolderPrefix) || !decoded(line.substr(kFolderPrefix.size()), folder) ||
                folder.empty()) {
                return StateRead::Damaged;
            }
        } else if (!parseEntry(line, entries.emplace_back())) {
            return StateRead::Damaged;
        }
        ++lineNumber;
    }
    return lineNumber < 2 ? StateRead::Damaged : StateRead::Read;
}

StateRead parseSyncState(std::string_view text, SyncState& state) {
    state = SyncState{};
    // Built aside and moved over at the end, so a bad escape in a late entry leaves state empty
    // rather than half filled.
    SyncState read;
    std::vector<SyncEntryView> views;
    const StateRead scanned = scanSyncState(text, read.folder, views);
    if (scanned != StateRead::Read) {
        return scanned;
    }
    read.entries.reserve(views.size());
    for (const SyncEntryView& v : views) {
        SyncEntry& e = read.entries.emplace_back();
        if (!decoded(v.encodedHref, e.href)) {
            return StateRead::Damaged;
        }
        e.key.assign(v.key);
        e.passed = v.passed;
        e.recordFingerprint = v.recordFingerprint;
        e.fileFingerprint = v.fileFingerprint;
        e.stamp = v.stamp;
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
        // The key goes out unescaped, so it must hold no blank or newline. An empty key, file name
        // or folder gives a text that scanSyncState refuses.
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
    return besideDatabase(databasePath, kSyncStateSuffix);
}

StateRead readSyncStateText(const std::string& path, std::string& text, std::string& problem) {
    text.clear();
    struct stat info {};
    // lstat looks at a link itself, so a dangling link does not pass for a missing file; errors
    // other than ENOENT go on to readRegularFile.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        return StateRead::Missing;
    }
    std::string error;
    std::optional<std::string> read = readRegularFile(path, kMaxStateBytes, true, error);
    if (!read) {
        problem = path + ": " + error;
        return StateRead::Damaged;
    }
    text = std::move(*read);
    return StateRead::Read;
}

StateRead readSyncState(const std::string& path, SyncState& state, std::string& problem) {
    state = SyncState{};
    std::string text;
    const StateRead read = readSyncStateText(path, text, problem);
    if (read != StateRead::Read) {
        return read;
    }
    if (parseSyncState(text, state) != StateRead::Read) {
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
        // 0644 & 077 leaves 044, so the mode is cut to 0600 before the new text goes in; 0600
        // leaves 0 and needs no chmod.
        if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0600) != 0) {
            return {false, std::strerror(errno)};
        }
    } else {
        // Made private before the first byte: the replacement keeps the mode of the file it replaces.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // O_EXCL makes the open fail if something has appeared at the path since lstat, instead of
        // using it.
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
