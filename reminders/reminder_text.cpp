// The four lines of a reminder; see reminder_text.h.
#include "reminders/reminder_text.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/text_field.h"
#include "reminders/event_kinds.h"

namespace kestal {
namespace {

using namespace event_kinds;

enum class TimeForm { None, Start, Span };

TimeForm timeFormOf(const EventRecord& e) {
    if (e.startHour == 0) {
        return TimeForm::None;
    }
    return e.endHour == 0 ? TimeForm::Start : TimeForm::Span;
}

[[gnu::format(printf, 2, 3)]] void appendf(std::string& out, const char* format, ...) {
    char buffer[128];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0) {
        out.append(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
    }
}

// "%02d:%02d" and the marker, which is left out when none was typed.
void appendTime(std::string& out, int hour, int minute, char marker) {
    appendf(out, "%02d:%02d", hour, minute);
    if (marker != '\0') {
        out += marker;
    }
}

// " at <start>" or " at <start> till <end>", by the event's time form.
void appendTimes(std::string& out, const EventRecord& e) {
    const TimeForm form = timeFormOf(e);
    if (form == TimeForm::None) {
        return;
    }
    out += " at ";
    appendTime(out, e.startHour, e.startMinute, e.startMarker);
    if (form == TimeForm::Span) {
        out += " till ";
        appendTime(out, e.endHour, e.endMinute, e.endMarker);
    }
}

// Day and month in national order, then the year with at least four digits, or at least two
// (which still prints a four-digit year in full).
void appendDate(std::string& out, int day, int month, int year, const DateFormat& format, bool shortYear = false) {
    const char separator = format.dateSeparator;
    const int first = format.dayFirst() ? day : month;
    const int second = format.dayFirst() ? month : day;
    if (shortYear) {
        appendf(out, "%02d%c%02d%c%02d", first, separator, second, separator, year);
    } else {
        appendf(out, "%02d%c%02d%c%04d", first, separator, second, separator, year);
    }
}

void storeLine(std::array<char, kReminderLineWidth>& line, std::string_view text) {
    storeTerminated(line, text);
}

// What every call starts from, and what a line no rule writes keeps.
void startLines(ReminderText& text) {
    text = ReminderText{};
    storeLine(text.headingLine, "<ERROR>");
    storeLine(text.whenLine, "<ERROR>");
}

// The heading of an entry on the asked day.
std::string headingToday(const WaitingEntry& w, const EventRecord& e) {
    if (e.hasType(EventTypeCode::Birthday)) {
        return "Birthday";
    }
    if (e.hasType(EventTypeCode::WeddingAnniversary)) {
        return "Wedding Anniversary";
    }
    if (e.hasType(EventTypeCode::DeathMemorial)) {
        return "Memoriam of Death";
    }
    return std::string(fieldText(w.typeLabel));
}

// The heading of an entry ahead, or an empty text where no rule gives one.
std::string headingAhead(const WaitingEntry& w, const EventRecord& e, const DateFormat& format) {
    const std::string_view weekday = fieldText(w.weekday);
    const std::string_view label = fieldText(w.typeLabel);
    std::string out;
    const auto labelOn = [&] { out.append(label).append(" on ").append(weekday).append(", "); };
    const auto named = [&](std::string_view name) { out.append(name).append(" on ").append(weekday).append(", "); };
    switch (static_cast<PeriodCode>(e.period)) {
        case PeriodCode::Yearly:
            if (e.hasType(EventTypeCode::Birthday)) {
                named("Birthday");
            } else if (e.hasType(EventTypeCode::WeddingAnniversary)) {
                named("Wedding Anniversary");
            } else if (e.hasType(EventTypeCode::DeathMemorial)) {
                named("Memoriam of Death");
            } else {
                labelOn();
            }
            appendDate(out, e.day, e.month, w.year, format);
            break;
        case PeriodCode::SpecialMonthly:
        case PeriodCode::Weekly:
            labelOn();
            appendDate(out, w.occurrenceDay, w.occurrenceMonth, w.occurrenceYear, format, true);
            break;
        case PeriodCode::Monthly:
            labelOn();
            appendDate(out, w.occurrenceDay, w.occurrenceMonth, w.occurrenceYear, format);
            break;
        case PeriodCode::Recurring:
            labelOn();
            appendDate(out, w.occurrenceDay, w.occurrenceMonth, w.year, format);
            break;
        case PeriodCode::OnceOff:
            labelOn();
            appendDate(out, e.day, e.month, w.year, format);
            break;
        default:
            // A period no rule knows has a heading only in the forms with a time.
            if (timeFormOf(e) == TimeForm::None) {
                return {};
            }
            labelOn();
            appendDate(out, e.day, e.month, w.year, format);
            break;
    }
    appendTimes(out, e);
    out += ':';
    return out;
}

// The age note, or an empty text: only yearly anniversaries with a known first year have one.
std::string ageNote(const WaitingEntry& w, const EventRecord& e, bool today) {
    std::string out;
    if (!e.hasPeriod(PeriodCode::Yearly) || e.year == 0 || e.year == 19) {
        return out;
    }
    const int age = w.year - e.year;
    if (e.hasType(EventTypeCode::Birthday)) {
        appendf(out, today ? "is %d years old today." : "will be %d years old.", age);
    } else if (e.hasType(EventTypeCode::DeathMemorial)) {
        appendf(out, today ? "passed away %d years ago." : "will have passed away %d years ago.", age);
    } else if (e.hasType(EventTypeCode::WeddingAnniversary)) {
        appendf(out, today ? "will be celebrating %d years of marriage today." : "will celebrate %d years of marriage.",
                age);
    }
    return out;
}

void composeToday(const WaitingEntry& w, const EventRecord& e, const DateFormat& format, ReminderText& text) {
    storeLine(text.headingLine, headingToday(w, e));
    std::string when = "Today";
    appendTimes(when, e);
    when += ':';
    storeLine(text.whenLine, when);
    std::string description;
    appendf(description, "%-68.*s", static_cast<int>(fieldText(e.description).size()), e.description.data());
    storeLine(text.descriptionLine, description);
    std::string note = ageNote(w, e, true);
    if (w.continuing == 1) {
        // Always day first. The entry carries the day its run began; without one, the event's
        // own day in the entry's year.
        const bool started = w.occurrenceDay != 0;
        note.clear();
        appendf(note, "(Duration started: %02d%c%02d%c%04d)", started ? w.occurrenceDay : e.day, format.dateSeparator,
                started ? w.occurrenceMonth : e.month, format.dateSeparator, started ? w.occurrenceYear : w.year);
    }
    storeLine(text.noteLine, note);
}

void composeAhead(const WaitingEntry& w, const EventRecord& e, const DateFormat& format, ReminderText& text) {
    const std::string heading = headingAhead(w, e, format);
    if (!heading.empty()) {
        storeLine(text.headingLine, heading);
    }
    std::string when;
    if (w.daysAhead == 1) {
        when = "Tomorrow,";
    } else {
        appendf(when, "In %d days,", w.daysAhead);
    }
    storeLine(text.whenLine, when);
    storeLine(text.descriptionLine, fieldText(e.description));
    std::string note = ageNote(w, e, false);
    if (w.continuing == 1) {
        note.clear();
        appendf(note, "(Duration for %d days)", e.duration);
    }
    storeLine(text.noteLine, note);
}

}  // namespace

void composeReminder(const WaitingEntry& entry, const EventRecord& event, const DateFormat& format,
                     ReminderText& text) {
    startLines(text);
    if (entry.daysAhead == 0) {
        composeToday(entry, event, format, text);
    } else if (entry.daysAhead >= 1) {
        composeAhead(entry, event, format, text);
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
