// Reading and writing the event file; see event_file.h for the layout.
#include "core/event_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace kestal {
namespace {

constexpr uint8_t kMarker = 'U';

// The window a load reads the file through: a few reads for a full database, on the stack,
// and far longer than a record.
constexpr size_t kLoadWindowSize = 16 * 1024;
static_assert(kLoadWindowSize >= kVersion9EventRecordSize && kLoadWindowSize >= kProgramBlockSize);

// A cursor over the file's bytes; reads past the end come back empty. The bytes are either all
// in memory, or read from the open file into a small window as the cursor comes to them: a
// database is decoded into its table as it is read, so a load touches no pages for a copy of
// the whole file (a short command's start pays about 2.5 us for each fresh page).
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes), m_end(bytes.size()) {}
    // At most `limit` bytes of fd, read through `window`, which must hold the longest run taken.
    Cursor(int fd, size_t limit, std::span<uint8_t> window)
        : m_window(window), m_bytes(window), m_fd(fd), m_left(limit) {}

    std::optional<uint8_t> byte() {
        if (!fill(1)) {
            return std::nullopt;
        }
        return m_bytes[m_at++];
    }

    // The next n bytes, or nothing when fewer are left (the cursor then stands at the end).
    std::optional<std::span<const uint8_t>> take(size_t n) {
        if (!fill(n)) {
            m_at = m_end;
            return std::nullopt;
        }
        auto run = m_bytes.subspan(m_at, n);
        m_at += n;
        return run;
    }

    // A count as the file writes it ("%d|"): blanks, an optional sign, digits, blanks, then
    // one byte that is discarded. Text that is not a number counts as 0. Very long numbers
    // are held at a value far above any table's size rather than overflowing.
    long count() {
        skipSpace();
        bool negative = false;
        if (fill(1) && (m_bytes[m_at] == '+' || m_bytes[m_at] == '-')) {
            negative = m_bytes[m_at] == '-';
            ++m_at;
        }
        long value = 0;
        while (fill(1) && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9') {
            value = std::min(value * 10 + (m_bytes[m_at] - '0'), kCountCeiling);
            ++m_at;
        }
        skipSpace();
        byte();
        return negative ? -value : value;
    }

    // Where the cursor stands, from the file's first byte.
    size_t position() const { return m_passed + m_at; }
    // The bytes read so far: all of them once the cursor came to the end.
    size_t size() const { return m_passed + m_end; }

private:
    static constexpr long kCountCeiling = 1'000'000'000;

    void skipSpace() {
        while (fill(1) && (m_bytes[m_at] == ' ' || (m_bytes[m_at] >= '\t' && m_bytes[m_at] <= '\r'))) {
            ++m_at;
        }
    }

    // True when n bytes stand after the cursor, reading more of the file as needed.
    bool fill(size_t n) {
        if (m_end - m_at >= n) {
            return true;
        }
        if (m_fd < 0 || n > m_window.size()) {
            return false;
        }
        // The bytes not yet taken move to the window's start and the rest of it is read.
        std::copy(m_window.begin() + static_cast<ptrdiff_t>(m_at), m_window.begin() + static_cast<ptrdiff_t>(m_end),
                  m_window.begin());
        m_passed += m_at;
        m_end -= m_at;
        m_at = 0;
        const size_t wanted = std::min(m_window.size() - m_end, m_left);
        const ReadResult read = readUpTo(m_fd, {reinterpret_cast<char*>(m_window.data()) + m_end, wanted});
        m_end += read.count;
        // A short read is the file's end, and an error ends it as its end does: what was read is
        // decoded.
        m_left = read.count < wanted ? 0 : m_left - read.count;
        return m_end - m_at >= n;
    }

    std::span<uint8_t> m_window;
    std::span<const uint8_t> m_bytes;
    int m_fd = -1;
    size_t m_left = 0;    // bytes of the file still to read
    size_t m_passed = 0;  // bytes of the file before the window's first
    size_t m_end = 0;     // bytes in the window
    size_t m_at = 0;      // the cursor, in the window
};

bool isMarker(std::optional<uint8_t> b) {
    return b && *b == kMarker;
}

size_t recordSize(int version) {
    if (version == 10) {
        return kEventRecordSize;
    }
    return version == 9 ? kVersion9EventRecordSize : kDosEventRecordSize;
}

void decodeRecord(int version, std::span<const uint8_t> bytes, EventRecord& slot) {
    if (version == 10) {
        decodeEventRecordInto(bytes.first<kEventRecordSize>(), slot);
    } else if (version == 9) {
        slot = toEventRecord(decodeVersion9EventRecord(bytes.first<kVersion9EventRecordSize>()));
    } else {
        slot = toEventRecord(decodeDosEventRecord(bytes.first<kDosEventRecordSize>()));
    }
}

// What a load found wrong, for the user: set once, at the first fault.
class Problem {
public:
    void set(std::string text) {
        if (m_text.empty()) {
            m_text = std::move(text);
        }
    }
    void cutShort(const Cursor& in) { set("it is cut short at byte " + std::to_string(in.size())); }
    void badMarker(const Cursor& in) {
        set("a section marker is missing or damaged at byte " + std::to_string(in.position()));
    }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Reads the events; false when the count is negative, above the table or the file ends
// inside a record. The table then holds the complete records read.
bool readEvents(Cursor& in, int version, long count, EventTable& events, Problem& problem) {
    if (count < 0) {
        problem.set("its event count " + std::to_string(count) + " is not valid");
        return false;
    }
    const long wanted = std::min<long>(count, kMaxEvents);
    for (long i = 0; i < wanted; ++i) {
        const auto bytes = in.take(recordSize(version));
        if (!bytes) {
            problem.cutShort(in);
            return false;
        }
        decodeRecord(version, *bytes, events.slots[static_cast<size_t>(i)]);
        events.eventCount = static_cast<int16_t>(i + 1);
    }
    if (count > kMaxEvents) {
        problem.set("it holds " + std::to_string(count) + " events, more than the " + std::to_string(kMaxEvents) +
                    " the program keeps");
        return false;
    }
    return true;
}

bool readPrograms(Cursor& in, long count, ProgramTable& programs, Problem& problem) {
    if (count < 0) {
        problem.set("its program count " + std::to_string(count) + " is not valid");
        return false;
    }
    const long wanted = std::min<long>(count, kMaxPrograms);
    for (long i = 0; i < wanted; ++i) {
        const auto block = in.take(kProgramBlockSize);
        if (!block) {
            problem.cutShort(in);
            return false;
        }
        std::copy_n(block->begin(), kProgramRecordSize, programs.slots[static_cast<size_t>(i)].bytes.begin());
        programs.programCount = static_cast<int16_t>(i + 1);
    }
    if (count > kMaxPrograms) {
        problem.set("it holds " + std::to_string(count) + " scheduled programs, more than the " +
                    std::to_string(kMaxPrograms) + " the program keeps");
        return false;
    }
    return true;
}

bool readDatabaseInfo(Cursor& in, DatabaseInfo& info, Problem& problem) {
    const auto bytes = in.take(kOwnerWidth + kInfoDescriptionWidth);
    if (!bytes) {
        problem.cutShort(in);
        return false;
    }
    std::copy_n(bytes->begin(), kOwnerWidth, info.owner.begin());
    std::copy_n(bytes->begin() + kOwnerWidth, kInfoDescriptionWidth, info.description.begin());
    return true;
}

// The marker that must stand next; false, with the problem said, when it does not.
bool expectMarker(Cursor& in, std::optional<uint8_t> b, Problem& problem) {
    if (isMarker(b)) {
        return true;
    }
    if (b) {
        problem.badMarker(in);
    } else {
        problem.cutShort(in);
    }
    return false;
}

// The loading steps after the file is open; returns the load result before the final
// clean-up that loadEventFile and decodeEventFile share. `versionByte` is the file's second
// byte, when it has one.
int16_t readFile(Cursor& in, EventDatabase& db, Problem& problem, int& versionByte) {
    const auto opening = in.byte();
    const auto second = in.byte();
    if (!second) {
        problem.set(opening ? "it is cut short at byte 1" : "it is empty");
        return kLoadMissingMarker;
    }
    versionByte = *second;
    if (!isMarker(opening)) {
        problem.set("it is not a Kestal event file");
    }
    const int version = *second;
    int16_t result = 0;
    if (version <= 7) {
        result = kLoadOldVersion;
    } else if (version > 10) {
        problem.set("it is of version " + std::to_string(version) + ", newer than the version 10 it reads");
        return kLoadNewerVersion;
    }
    long count = 0;
    if (version >= 7) {
        count = in.count();
    }
    if (!isMarker(opening)) {
        return kLoadMissingMarker;
    }
    if (!readEvents(in, version, count, db.events, problem)) {
        return kLoadMissingMarker;
    }
    // The markers are only tested when events were read and the version is not 1: the files
    // of the older products are written that way.
    const bool testMarkers = version != 1 && db.events.eventCount != 0;
    std::optional<uint8_t> closing = in.byte();
    if (testMarkers && !expectMarker(in, closing, problem)) {
        return kLoadMissingMarker;
    }
    if (version == 8) {
        if (!readDatabaseInfo(in, db.info, problem)) {
            return kLoadMissingMarker;
        }
        closing = in.byte();
    } else if (version >= 9) {
        if (!readDatabaseInfo(in, db.info, problem) || !expectMarker(in, in.byte(), problem)) {
            return kLoadMissingMarker;
        }
        if (!readPrograms(in, in.count(), db.programs, problem)) {
            return kLoadMissingMarker;
        }
        closing = in.byte();
    }
    if (testMarkers && !expectMarker(in, closing, problem)) {
        return kLoadMissingMarker;
    }
    for (int i = 0; i < db.events.eventCount; ++i) {
        EventRecord& r = db.events.slots[static_cast<size_t>(i)];
        const bool oneDayType = r.hasType(EventTypeCode::Birthday) || r.hasType(EventTypeCode::DeathMemorial) ||
                                r.hasType(EventTypeCode::WeddingAnniversary);
        if (oneDayType || r.duration < 1) {
            r.duration = 1;
        }
    }
    if (result == kLoadOldVersion) {
        problem.set("it is of version " + std::to_string(version) + ", older than the versions 8 to 10 it reads");
    }
    return result;
}

// Decodes what the cursor reads; `consumed` is where the database ended.
int16_t decodeInto(Cursor& in, EventDatabase& db, Problem& problem, size_t& consumed, int& versionByte) {
    const int16_t result = readFile(in, db, problem, versionByte);
    consumed = in.position();
    for (int i = 0; i < db.events.eventCount; ++i) {
        db.events.slots[static_cast<size_t>(i)].reservedByte = 0;
    }
    return result < 0 ? result : db.events.eventCount;
}

void resetForLoad(EventDatabase& db) {
    setUnloadedDatabaseInfo(db.info);
    db.events.eventCount = 0;
    db.programs.programCount = 0;
}

void appendCount(std::vector<uint8_t>& out, int count) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%d|", count);
    out.insert(out.end(), text, text + n);
}

template <typename Field>
void appendField(std::vector<uint8_t>& out, const Field& field) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(field.data());
    out.insert(out.end(), bytes, bytes + field.size());
}

}  // namespace

int16_t decodeEventFile(std::span<const uint8_t> bytes, EventDatabase& database) {
    resetForLoad(database);
    Problem problem;
    size_t consumed = 0;
    int versionByte = 0;
    Cursor in(bytes);
    return decodeInto(in, database, problem, consumed, versionByte);
}

LoadDetails loadEventFileDetailed(const std::string& path, EventDatabase& database, Reporter& reporter, OpenMode mode) {
    resetForLoad(database);
    LoadDetails details;
    // Reading and updating, as the program has always opened its file: a file it could not
    // save back is refused. Only regular files are read, so a pipe or a device never hangs.
    const int flags = (mode == OpenMode::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(path.c_str(), flags);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        details.problem = fd < 0 ? std::strerror(errno) : "it is not a regular file";
        if (fd >= 0) {
            ::close(fd);
        }
        details.result = kLoadCannotOpen;
        reporter.error(kLoadErrorMessage, loadProblemText(path, details));
        return details;
    }
    details.identity = fileIdentity(info);
    // A file larger than any database is not read whole: what lies past the largest database
    // cannot be part of it, and one more byte tells that something does.
    const size_t wanted = std::min<uint64_t>(static_cast<uint64_t>(info.st_size), kMaxEventFileSize + 1);
    std::array<uint8_t, kLoadWindowSize> window;
    Cursor in(fd, wanted, window);
    Problem problem;
    size_t consumed = 0;
    details.result = decodeInto(in, database, problem, consumed, details.version);
    ::close(fd);
    const size_t got = in.size();
    details.problem = problem.take();
    if (details.result < 0) {
        reporter.error(kLoadErrorMessage, loadProblemText(path, details));
        return details;
    }
    const int64_t size = std::max<int64_t>(info.st_size, static_cast<int64_t>(got));
    details.trailingBytes = size - static_cast<int64_t>(consumed);
    if (details.trailingBytes > 0) {
        details.problem = std::to_string(details.trailingBytes) + " byte(s) after the end of the event file at byte " +
                          std::to_string(consumed) + " were not read";
        reporter.error(loadProblemText(path, details));
    }
    return details;
}

int16_t loadEventFile(const std::string& path, EventDatabase& database, Reporter& reporter) {
    return loadEventFileDetailed(path, database, reporter).result;
}

std::string loadProblemText(std::string_view path, const LoadDetails& details) {
    return std::string(path) + ": " + details.problem;
}

std::vector<uint8_t> encodeEventFile(const EventDatabase& database, int version) {
    const bool current = version == kCurrentFileVersion;
    const int events = std::clamp<int>(database.events.eventCount, 0, kMaxEvents);
    const int programs = std::clamp<int>(database.programs.programCount, 0, kMaxPrograms);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(120 + events * kEventRecordSize + programs * kProgramBlockSize));
    out.push_back(kMarker);
    out.push_back(static_cast<uint8_t>(current ? kCurrentFileVersion : kDosFileVersion));
    appendCount(out, events);
    for (int i = 0; i < events; ++i) {
        const EventRecord& record = database.events.slots[static_cast<size_t>(i)];
        const size_t at = out.size();
        if (current) {
            out.resize(at + kEventRecordSize);
            encodeEventRecord(record, std::span<uint8_t, kEventRecordSize>(out.data() + at, kEventRecordSize));
        } else {
            out.resize(at + kDosEventRecordSize);
            encodeDosEventRecord(toDosEventRecord(record),
                                 std::span<uint8_t, kDosEventRecordSize>(out.data() + at, kDosEventRecordSize));
        }
    }
    out.push_back(kMarker);
    appendField(out, database.info.owner);
    appendField(out, database.info.description);
    out.push_back(kMarker);
    if (current) {
        appendCount(out, programs);
        for (int i = 0; i < programs; ++i) {
            appendField(out, database.programs.slots[static_cast<size_t>(i)].bytes);
            out.resize(out.size() + (kProgramBlockSize - kProgramRecordSize), 0);
        }
        out.push_back(kMarker);
    }
    return out;
}

DosVersionLoss dosVersionLoss(const EventDatabase& database) {
    DosVersionLoss loss;
    loss.programs = std::clamp<int>(database.programs.programCount, 0, kMaxPrograms);
    const int events = std::clamp<int>(database.events.eventCount, 0, kMaxEvents);
    for (int i = 0; i < events; ++i) {
        const EventRecord& r = database.events.slots[static_cast<size_t>(i)];
        loss.endTimes += r.endHour != 0 || r.endMinute != 0 ? 1 : 0;
        loss.recurIntervals += r.hasPeriod(PeriodCode::Recurring) && r.recurDays != 0 ? 1 : 0;
        loss.customTypes += r.hasType(EventTypeCode::Custom) && r.customType[0] != '\0' ? 1 : 0;
    }
    return loss;
}

WriteResult saveDatabase(const std::string& path, const EventDatabase& database, int version) {
    return writeFileAtomically(path, encodeEventFile(database, version));
}

}  // namespace kestal
