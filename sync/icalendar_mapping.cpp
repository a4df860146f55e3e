// The iCalendar mapping of the sync; see icalendar_mapping.h.
#include "sync/icalendar_mapping.h"

#include "export/icalendar_export.h"
#include "import/icalendar_import.h"
#include "reminders/expiry.h"

namespace kestal {
namespace {

constexpr size_t kFoldWidth = 75;  // octets of a content line before it is folded

// "UID:value" with the value escaped as text, folded, ending in CR LF.
std::string uidLine(std::string_view uid) {
    std::string logical = "UID:";
    for (const char c : uid) {
        if (c == '\\' || c == ';' || c == ',') {
            logical += '\\';
            logical += c;
        } else if (c == '\n') {
            logical += "\\n";
        } else if (c != '\r') {
            logical += c;
        }
    }
    std::string folded;
    size_t width = 0;
    for (size_t i = 0; i < logical.size(); ++i) {
        // A fold never splits a UTF-8 sequence: continuation bytes stay with their start.
        const bool continuation = (static_cast<unsigned char>(logical[i]) & 0xC0) == 0x80;
        if (width >= kFoldWidth - 1 && !continuation) {
            folded += "\r\n ";
            width = 1;
        }
        folded += logical[i];
        ++width;
    }
    return folded + "\r\n";
}

// The text with its UID content line (and the lines folded into it) in place of the export's.
std::string withUid(const std::string& text, std::string_view uid) {
    const size_t start = text.find("\r\nUID:");
    if (start == std::string::npos) {
        return text;
    }
    size_t end = start + 2;
    do {
        end = text.find("\r\n", end);
        end = end == std::string::npos ? text.size() : end + 2;
    } while (end < text.size() && (text[end] == ' ' || text[end] == '\t'));
    return text.substr(0, start + 2) + uidLine(uid) + text.substr(end);
}

}  // namespace

ICalendarMapping::ICalendarMapping(const Date& today, int64_t stampSeconds)
    : m_today(today), m_stamp(stampSeconds), m_one(std::make_unique<EventTable>()) {}

std::optional<std::string> ICalendarMapping::itemText(const EventRecord& event, std::string_view uid) {
    m_one->slots[0] = event;
    m_one->eventCount = 1;
    const ICalendarText calendar = icalendarText(*m_one, m_today, m_stamp);
    if (calendar.exported != 1) {
        return std::nullopt;
    }
    return withUid(calendar.text, uid);
}

MappedItem ICalendarMapping::eventOf(std::string_view itemText) {
    MappedItem item;
    const ICalendarImport calendar = readICalendar(itemText, ImportOptions{m_today, false});
    if (!calendar.error.empty()) {
        item.reason = calendar.error;
        return item;
    }
    if (calendar.events.size() == 1 && calendar.skipped.empty()) {
        item.kind = MappedItem::Kind::Event;
        item.record = calendar.events.front().record;
        item.summary = calendar.events.front().summary;
        return item;
    }
    const size_t total = calendar.events.size() + calendar.skipped.size();
    item.summary = !calendar.events.empty()    ? calendar.events.front().summary
                   : !calendar.skipped.empty() ? calendar.skipped.front().summary
                                               : std::string();
    if (total != 1 || calendar.skipped.empty()) {
        item.reason =
            total == 0 ? "it holds no event" : "it holds " + std::to_string(total) + " events or changes of one";
        return item;
    }
    item.reason = calendar.skipped.front().reason;
    // A once-off event that is over is skipped by the import; read as of long ago, it comes over.
    const ICalendarImport early = readICalendar(itemText, ImportOptions{Date{1, 1, 1}, false});
    if (early.events.size() == 1 && early.events.front().record.hasPeriod(PeriodCode::OnceOff) &&
        hasExpired(early.events.front().record, m_today)) {
        item.kind = MappedItem::Kind::Passed;
        item.record = early.events.front().record;
    }
    return item;
}

}  // namespace kestal
