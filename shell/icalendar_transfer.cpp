// The helper's transfer of an iCalendar import; see icalendar_transfer.h.
#include "shell/icalendar_transfer.h"

#include <charconv>
#include <span>

namespace kestal {
namespace {

constexpr std::string_view kHeader = "kestal-import 1\n";

// The length counts bytes, so a value may itself hold line ends, colons or zero bytes without any
// escaping.
void field(std::string& out, char tag, std::string_view bytes) {
    out += tag;
    out += std::to_string(bytes.size());
    out += ':';
    out += bytes;
    out += '\n';
}

// The next field of the bytes at `at`, or false when none is whole there.
bool nextField(std::string_view bytes, size_t& at, char& tag, std::string_view& value) {
    if (at >= bytes.size()) {
        return false;
    }
    tag = bytes[at];
    size_t length = 0;
    const char* begin = bytes.data() + at + 1;
    const auto [end, ec] = std::from_chars(begin, bytes.data() + bytes.size(), length);
    // A length that is missing or too large for size_t is refused. The test for the end of the
    // bytes must come before *end is read.
    if (ec != std::errc() || end == begin || end == bytes.data() + bytes.size() || *end != ':') {
        return false;
    }
    const size_t start = static_cast<size_t>(end - bytes.data()) + 1;
    // The length is compared with what remains, never added to start first, since a huge length
    // could wrap round. start is at most bytes.size() because the colon was found inside, so the
    // subtraction cannot wrap either.
    if (length > bytes.size() - start || bytes.size() - start - length < 1 || bytes[start + length] != '\n') {
        return false;
    }
    // The value is a view into the caller's bytes, and `at` moves only on success. For
    // "s5:Party\n" at 0, start is 3, the value is bytes 3 to 7 and `at` becomes 9.
    value = bytes.substr(start, length);
    at = start + length + 1;
    return true;
}

}  // namespace

// The order matters to decodeImportTransfer: 'i' must come before its 's', 'n' and 'f', and 'k'
// before its 'r', because those fields do not say which entry they belong to.
std::string encodeImportTransfer(const ICalendarImport& calendar) {
    std::string out(kHeader);
    if (!calendar.error.empty()) {
        field(out, 'e', calendar.error);
    }
    for (const ImportedEvent& e : calendar.events) {
        uint8_t record[kEventRecordSize];
        encodeEventRecord(e.record, std::span<uint8_t, kEventRecordSize>(record));
        field(out, 'i', std::string_view(reinterpret_cast<const char*>(record), kEventRecordSize));
        field(out, 's', e.summary);
        for (const std::string& note : e.notes) {
            field(out, 'n', note);
        }
        field(out, 'f', e.firstOccurrenceOnly ? "1" : "0");
    }
    for (const SkippedEvent& s : calendar.skipped) {
        field(out, 'k', s.summary);
        field(out, 'r', s.reason);
    }
    return out;
}

std::optional<ICalendarImport> decodeImportTransfer(std::string_view bytes) {
    // A child that ended before it wrote anything fails here; the header alone decodes to a
    // calendar without events.
    if (!bytes.starts_with(kHeader)) {
        return std::nullopt;
    }
    ICalendarImport calendar;
    size_t at = kHeader.size();
    char tag = 0;
    std::string_view value;
    // 'i' opens an event, 'k' a skipped one; the fields after them belong to the one opened last.
    char open = 0;
    while (at < bytes.size()) {
        if (!nextField(bytes, at, tag, value)) {
            return std::nullopt;
        }
        switch (tag) {
            case 'e':
                calendar.error = value;
                break;
            case 'i': {
                // The fixed-size span below takes the length on trust, so a shorter value would be
                // read past its end without this check.
                if (value.size() != kEventRecordSize) {
                    return std::nullopt;
                }
                ImportedEvent& e = calendar.events.emplace_back();
                e.record = decodeEventRecord(std::span<const uint8_t, kEventRecordSize>(
                    reinterpret_cast<const uint8_t*>(value.data()), kEventRecordSize));
                open = 'i';
                break;
            }
            case 's':
            case 'n':
            case 'f':
                // Besides keeping the order, this makes back() valid: open is 'i' only after an
                // event was added.
                if (open != 'i') {
                    return std::nullopt;
                }
                if (tag == 's') {
                    calendar.events.back().summary = value;
                } else if (tag == 'n') {
                    calendar.events.back().notes.emplace_back(value);
                } else {
                    calendar.events.back().firstOccurrenceOnly = value == "1";
                }
                break;
            case 'k':
                // The reason stays empty until an 'r' field fills it.
                calendar.skipped.push_back({std::string(value), {}});
                open = 'k';
                break;
            case 'r':
                if (open != 'k') {
                    return std::nullopt;
                }
                calendar.skipped.back().reason = value;
                break;
            // An unknown tag refuses the whole transfer rather than being passed over, so a new
            // field needs a change on both sides.
            default:
                return std::nullopt;
        }
    }
    return calendar;
}

}  // namespace kestal
