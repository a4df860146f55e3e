// Reading and writing the event file; see event_file.h for the layout.
#include "core/event_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <optional>

namespace kestal {
namespace {

constexpr uint8_t kMarker = 'U';

// A cursor over the file's bytes; reads past the end come back empty.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<uint8_t> byte() {
        if (m_at >= m_bytes.size()) {
            return std::nullopt;
        }
        return m_bytes[m_at++];
    }

    // The next n bytes, or nothing when fewer are left (the cursor then stands at the end).
    std::optional<std::span<const uint8_t>> take(size_t n) {
        if (m_bytes.size() - m_at < n) {
            m_at = m_bytes.size();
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
        if (m_at < m_bytes.size() && (m_bytes[m_at] == '+' || m_bytes[m_at] == '-')) {
            negative = m_bytes[m_at] == '-';
            ++m_at;
        }
        long value = 0;
        while (m_at < m_bytes.size() && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9') {
            value = std::min(value * 10 + (m_bytes[m_at] - '0'), kCountCeiling);
            ++m_at;
        }
        skipSpace();
        byte();
        return negative ? -value : value;
    }

private:
    static constexpr long kCountCeiling = 1'000'000'000;

    void skipSpace() {
        while (m_at < m_bytes.size() && (m_bytes[m_at] == ' ' || (m_bytes[m_at] >= '\t' && m_bytes[m_at] <= '\r'))) {
            ++m_at;
        }
    }

    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

bool isMarker(std::optional<uint8_t> b) { return b && *b == kMarker; }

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

// Reads the events; false when the count is negative, above the table or the file ends
// inside a record. The table then holds the complete records read.
bool readEvents(Cursor& in, int version, long count, EventTable& events) {
    if (count < 0) {
        return false;
    }
    const long wanted = std::min<long>(count, kMaxEvents);
    for (long i = 0; i < wanted; ++i) {
        const auto bytes = in.take(recordSize(version));
        if (!bytes) {
            return false;
        }
        decodeRecord(version, *bytes, events.slots[static_cast<size_t>(i)]);
        events.eventCount = static_cast<int16_t>(i + 1);
    }
    return count <= kMaxEvents;
}

bool readPrograms(Cursor& in, long count, ProgramTable& programs) {
    if (count < 0) {
        return false;
    }
    const long wanted = std::min<long>(count, kMaxPrograms);
    for (long i = 0; i < wanted; ++i) {
        const auto block = in.take(kProgramBlockSize);
        if (!block) {
            return false;
        }
        std::copy_n(block->begin(), kProgramRecordSize, programs.slots[static_cast<size_t>(i)].bytes.begin());
        programs.programCount = static_cast<int16_t>(i + 1);
    }
    return count <= kMaxPrograms;
}

bool readDatabaseInfo(Cursor& in, DatabaseInfo& info) {
    const auto bytes = in.take(kOwnerWidth + kInfoDescriptionWidth);
    if (!bytes) {
        return false;
    }
    std::copy_n(bytes->begin(), kOwnerWidth, info.owner.begin());
    std::copy_n(bytes->begin() + kOwnerWidth, kInfoDescriptionWidth, info.description.begin());
    return true;
}

// The loading steps after the file is open; returns the load result before the final
// clean-up that loadEventFile and decodeEventFile share.
int16_t readFile(Cursor& in, EventDatabase& db) {
    const auto opening = in.byte();
    const auto versionByte = in.byte();
    if (!versionByte) {
        return kLoadMissingMarker;
    }
    const int version = *versionByte;
    int16_t result = 0;
    if (version <= 7) {
        result = kLoadOldVersion;
    } else if (version > 10) {
        return kLoadNewerVersion;
    }
    long count = 0;
    if (version >= 7) {
        count = in.count();
    }
    if (!isMarker(opening)) {
        return kLoadMissingMarker;
    }
    if (!readEvents(in, version, count, db.events)) {
        return kLoadMissingMarker;
    }
    // The markers are only tested when events were read and the version is not 1: the files
    // of the older products are written that way.
    const bool testMarkers = version != 1 && db.events.eventCount != 0;
    std::optional<uint8_t> closing = in.byte();
    if (!isMarker(closing) && testMarkers) {
        return kLoadMissingMarker;
    }
    if (version == 8) {
        if (!readDatabaseInfo(in, db.info)) {
            return kLoadMissingMarker;
        }
        closing = in.byte();
    } else if (version >= 9) {
        if (!readDatabaseInfo(in, db.info) || !isMarker(in.byte())) {
            return kLoadMissingMarker;
        }
        if (!readPrograms(in, in.count(), db.programs)) {
            return kLoadMissingMarker;
        }
        closing = in.byte();
    }
    if (!isMarker(closing) && testMarkers) {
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
    return result;
}

int16_t decodeInto(std::span<const uint8_t> bytes, EventDatabase& db) {
    Cursor in(bytes);
    const int16_t result = readFile(in, db);
    for (int i = 0; i < db.events.eventCount; ++i) {
        db.events.slots[static_cast<size_t>(i)].reservedByte = 0;
    }
    return result < 0 ? result : db.events.eventCount;
}

// The buffer a load reads the file into. It is kept between loads, because allocating and
// touching fresh pages costs as much as the read itself; only an unusually large one is freed.
constexpr size_t kKeptBufferSize = 1 << 20;
thread_local std::unique_ptr<uint8_t[]> t_buffer;
thread_local size_t t_bufferSize = 0;

std::span<uint8_t> readBuffer(size_t size) {
    if (t_bufferSize < size) {
        t_buffer.reset(new uint8_t[size]);
        t_bufferSize = size;
    }
    return {t_buffer.get(), size};
}

void releaseLargeBuffer() {
    if (t_bufferSize > kKeptBufferSize) {
        t_buffer.reset();
        t_bufferSize = 0;
    }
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
    return decodeInto(bytes, database);
}

int16_t loadEventFile(const std::string& path, EventDatabase& database, Reporter& reporter) {
    resetForLoad(database);
    // Reading and updating, as the program has always opened its file: a file it could not
    // save back is refused. Only regular files are read, so a pipe or a device never hangs.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        reporter.error(kLoadErrorMessage);
        return kLoadCannotOpen;
    }
    const std::span<uint8_t> buffer = readBuffer(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    const std::span<const uint8_t> bytes = buffer.first(got);
    const int16_t result = decodeInto(bytes, database);
    releaseLargeBuffer();
    if (result < 0) {
        reporter.error(kLoadErrorMessage);
    }
    return result;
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

WriteResult saveDatabase(const std::string& path, const EventDatabase& database, int version) {
    return writeFileAtomically(path, encodeEventFile(database, version));
}

}  // namespace kestal
