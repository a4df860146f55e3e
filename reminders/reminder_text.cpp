// The four lines of a reminder; see reminder_text.h.
//
// The lines are written straight into their 72-byte buffers by a small writer that cuts at 71
// characters; numbers are printed as the program's "%02d" and "%04d" forms print them (a
// minimum width with leading zeros, a minus sign counting towards it).
#include "reminders/reminder_text.h"

#include <algorithm>
#include <cstring>

#include "reminders/event_kinds.h"

namespace kestal {
namespace {

using namespace event_kinds;

using LineBuffer = std::array<char, kReminderLineWidth>;

class LineWriter {
public:
    // Starts the line afresh.
    explicit LineWriter(LineBuffer& line) : m_line(line) { m_line[0] = '\0'; }
    ~LineWriter() { m_line[m_length] = '\0'; }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    LineWriter& text(std::string_view s) {
        const size_t n = std::min(s.size(), kLimit - m_length);
        std::copy_n(s.data(), n, m_line.data() + m_length);
        m_length += n;
        return *this;
    }
    LineWriter& put(char c) {
        if (m_length < kLimit) {
            m_line[m_length++] = c;
        }
        return *this;
    }
    // A decimal number with leading zeros up to `width` characters.
    LineWriter& number(int value, int width) {
        if (width == 2 && value >= 0 && value < 100) {  // days, months, hours and minutes
            return put(static_cast<char>('0' + value / 10)).put(static_cast<char>('0' + value % 10));
        }
        if (value >= 1000 && value <= 9999) {  // the years every heading prints, without the general loop
            return put(static_cast<char>('0' + value / 1000))
                .put(static_cast<char>('0' + value / 100 % 10))
                .put(static_cast<char>('0' + value / 10 % 10))
                .put(static_cast<char>('0' + value % 10));
        }
        char digits[16];
        char* const end = digits + sizeof digits;
        char* first = end;
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            *--first = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        for (int length = static_cast<int>(end - first) + (value < 0 ? 1 : 0); length < width && first > digits + 1;
             ++length) {
            *--first = '0';
        }
        if (value < 0) {
            *--first = '-';
        }
        return text(std::string_view(first, static_cast<size_t>(end - first)));
    }
    // Blanks up to `width` characters, as "%-Ns" pads its text.
    LineWriter& padTo(size_t width) {
        const size_t to = std::min(width, kLimit);
        if (m_length < to) {
            std::memset(m_line.data() + m_length, ' ', to - m_length);
            m_length = to;
        }
        return *this;
    }

private:
    static constexpr size_t kLimit = kReminderLineWidth - 1;
    LineBuffer& m_line;
    size_t m_length = 0;
};

enum class TimeForm { None, Start, Span };

TimeForm timeFormOf(const EventRecord& e) {
    if (e.startHour == 0) {
        return TimeForm::None;
    }
    return e.endHour == 0 ? TimeForm::Start : TimeForm::Span;
}

// "hh:mm" and the marker, which is left out when none was typed.
void writeTime(LineWriter& out, int hour, int minute, char marker) {
    out.number(hour, 2).put(':').number(minute, 2);
    if (marker != '\0') {
        out.put(marker);
    }
}

// " at <start>" or " at <start> till <end>", by the event's time form.
void writeTimes(LineWriter& out, const EventRecord& e) {
    const TimeForm form = timeFormOf(e);
    if (form == TimeForm::None) {
        return;
    }
    out.text(" at ");
    writeTime(out, e.startHour, e.startMinute, e.startMarker);
    if (form == TimeForm::Span) {
        out.text(" till ");
        writeTime(out, e.endHour, e.endMinute, e.endMarker);
    }
}

// Day and month in national order, then the year with at least four digits, or at least two
// (which still prints a four-digit year in full).
void writeDate(LineWriter& out, int day, int month, int year, const DateFormat& format, int yearWidth = 4) {
    const char separator = format.dateSeparator;
    out.number(format.dayFirst() ? day : month, 2).put(separator);
    out.number(format.dayFirst() ? month : day, 2).put(separator);
    out.number(year, yearWidth);
}

// What every call starts from, and what a line no rule writes keeps.
void startLines(ReminderText& text) {
    LineWriter(text.headingLine).text("<ERROR>");
    LineWriter(text.whenLine).text("<ERROR>");
    text.descriptionLine[0] = '\0';
    text.noteLine[0] = '\0';
}

// The name an anniversary is headed by; empty for other types.
std::string_view anniversaryName(const EventRecord& e) {
    if (e.hasType(EventTypeCode::Birthday)) {
        return "Birthday";
    }
    if (e.hasType(EventTypeCode::WeddingAnniversary)) {
        return "Wedding Anniversary";
    }
    if (e.hasType(EventTypeCode::DeathMemorial)) {
        return "Memoriam of Death";
    }
    return {};
}

// The heading of an entry ahead, when a rule gives one: "<name> on <weekday>, <date>", the
// times, a colon.
void writeHeadingAhead(LineBuffer& line, const WaitingEntry& w, const EventRecord& e, const DateFormat& format) {
    const auto period = static_cast<PeriodCode>(e.period);
    const bool known = period == PeriodCode::Yearly || period == PeriodCode::SpecialMonthly ||
                       period == PeriodCode::Weekly || period == PeriodCode::Monthly || period == PeriodCode::OnceOff ||
                       period == PeriodCode::Recurring;
    // A period no rule knows has a heading only in the forms with a time.
    if (!known && timeFormOf(e) == TimeForm::None) {
        return;
    }
    const std::string_view anniversary = period == PeriodCode::Yearly ? anniversaryName(e) : std::string_view{};
    LineWriter out(line);
    out.text(anniversary.empty() ? fieldText(w.typeLabel) : anniversary).text(" on ").text(fieldText(w.weekday));
    out.text(", ");
    switch (period) {
        case PeriodCode::SpecialMonthly:
        case PeriodCode::Weekly:
            writeDate(out, w.occurrenceDay, w.occurrenceMonth, w.occurrenceYear, format, 2);
            break;
        case PeriodCode::Monthly:
            writeDate(out, w.occurrenceDay, w.occurrenceMonth, w.occurrenceYear, format);
            break;
        case PeriodCode::Recurring:
            writeDate(out, w.occurrenceDay, w.occurrenceMonth, w.year, format);
            break;
        default:  // yearly, once-off and unknown periods: the event's day in the entry's year
            writeDate(out, e.day, e.month, w.year, format);
            break;
    }
    writeTimes(out, e);
    out.put(':');
}

// The age note: only yearly anniversaries with a known first year have one.
void writeAgeNote(LineBuffer& line, const WaitingEntry& w, const EventRecord& e, bool today) {
    if (!e.hasPeriod(PeriodCode::Yearly) || e.year == 0 || e.year == 19) {
        return;
    }
    const int age = w.year - e.year;
    if (e.hasType(EventTypeCode::Birthday)) {
        LineWriter(line)
            .text(today ? "is " : "will be ")
            .number(age, 1)
            .text(today ? " years old today." : " years old.");
    } else if (e.hasType(EventTypeCode::DeathMemorial)) {
        LineWriter(line).text(today ? "passed away " : "will have passed away ").number(age, 1).text(" years ago.");
    } else if (e.hasType(EventTypeCode::WeddingAnniversary)) {
        LineWriter(line)
            .text(today ? "will be celebrating " : "will celebrate ")
            .number(age, 1)
            .text(today ? " years of marriage today." : " years of marriage.");
    }
}

void composeToday(const WaitingEntry& w, const EventRecord& e, const DateFormat& format, ReminderText& text) {
    const std::string_view anniversary = anniversaryName(e);
    LineWriter(text.headingLine).text(anniversary.empty() ? fieldText(w.typeLabel) : anniversary);
    {
        LineWriter when(text.whenLine);
        when.text("Today");
        writeTimes(when, e);
        when.put(':');
    }
    LineWriter(text.descriptionLine).text(fieldText(e.description)).padTo(68);
    if (w.continuing == 1) {
        // Always day first. The entry carries the day its run began; without one, the event's
        // own day in the entry's year.
        const bool started = w.occurrenceDay != 0;
        const char separator = format.dateSeparator;
        LineWriter note(text.noteLine);
        note.text("(Duration started: ").number(started ? w.occurrenceDay : e.day, 2).put(separator);
        note.number(started ? w.occurrenceMonth : e.month, 2).put(separator);
        note.number(started ? w.occurrenceYear : w.year, 4).put(')');
    } else {
        writeAgeNote(text.noteLine, w, e, true);
    }
}

void composeAhead(const WaitingEntry& w, const EventRecord& e, const DateFormat& format, ReminderText& text) {
    writeHeadingAhead(text.headingLine, w, e, format);
    if (w.daysAhead == 1) {
        LineWriter(text.whenLine).text("Tomorrow,");
    } else {
        LineWriter(text.whenLine).text("In ").number(w.daysAhead, 1).text(" days,");
    }
    LineWriter(text.descriptionLine).text(fieldText(e.description));
    if (w.continuing == 1) {
        LineWriter(text.noteLine).text("(Duration for ").number(e.duration, 1).text(" days)");
    } else {
        writeAgeNote(text.noteLine, w, e, false);
    }
}

// An occurrence on a day the boot check missed: the heading as today's, the day it fell on
// ("Yesterday", "3 days ago: Tuesday, 22-12-2026") with its times, and the age in the past.
void composeMissed(const WaitingEntry& w, const EventRecord& e, const DateFormat& format, ReminderText& text) {
    const std::string_view anniversary = anniversaryName(e);
    LineWriter(text.headingLine).text(anniversary.empty() ? fieldText(w.typeLabel) : anniversary);
    {
        LineWriter when(text.whenLine);
        if (w.daysAhead == -1) {
            when.text("Yesterday");
        } else {
            when.number(-w.daysAhead, 1).text(" days ago: ").text(fieldText(w.weekday)).text(", ");
            writeDate(when, w.missedDay, w.missedMonth, w.missedYear, format);
        }
        writeTimes(when, e);
        when.put(':');
    }
    LineWriter(text.descriptionLine).text(fieldText(e.description));
    if (w.continuing == 1) {
        const char separator = format.dateSeparator;
        LineWriter note(text.noteLine);
        note.text("(Duration started: ").number(w.occurrenceDay, 2).put(separator);
        note.number(w.occurrenceMonth, 2).put(separator).number(w.occurrenceYear, 4).put(')');
        return;
    }
    if (!e.hasPeriod(PeriodCode::Yearly) || e.year == 0 || e.year == 19) {
        return;
    }
    const int age = w.missedYear - e.year;
    if (e.hasType(EventTypeCode::Birthday)) {
        LineWriter(text.noteLine).text("turned ").number(age, 1).text(".");
    } else if (e.hasType(EventTypeCode::DeathMemorial)) {
        LineWriter(text.noteLine).text("had passed away ").number(age, 1).text(" years ago.");
    } else if (e.hasType(EventTypeCode::WeddingAnniversary)) {
        LineWriter(text.noteLine).text("celebrated ").number(age, 1).text(" years of marriage.");
    }
}

}  // namespace

std::string eventTimesText(const EventRecord& event) {
    LineBuffer line;
    {
        LineWriter out(line);
        writeTimes(out, event);
    }
    const std::string_view written(line.data());
    return std::string(written.empty() ? written : written.substr(1));
}

void composeReminder(const WaitingEntry& entry, const EventRecord& event, const DateFormat& format,
                     ReminderText& text) {
    startLines(text);
    if (entry.daysAhead == 0) {
        composeToday(entry, event, format, text);
    } else if (entry.daysAhead >= 1) {
        composeAhead(entry, event, format, text);
    } else if (entry.missedYear != 0) {
        composeMissed(entry, event, format, text);
    }
}

void composeReminder(int entryIndex, int eventIndex, const WaitingList& list, const EventTable& events,
                     const DateFormat& format, ReminderText& text) {
    if (entryIndex < 0 || entryIndex >= list.count || entryIndex >= kMaxWaitingEntries || eventIndex < 0 ||
        eventIndex >= events.eventCount || eventIndex >= kMaxEvents) {
        startLines(text);
        return;
    }
    composeReminder(list.entries[static_cast<size_t>(entryIndex)], events.slots[static_cast<size_t>(eventIndex)],
                    format, text);
}

}  // namespace kestal
