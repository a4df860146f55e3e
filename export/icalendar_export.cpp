// The iCalendar export; see icalendar_export.h.
#include "export/icalendar_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "core/clock_time.h"
#include "core/codepage.h"
#include "core/records.h"
#include "core/text_field.h"
#include "export/icalendar_lines.h"

namespace kestal {
namespace {

constexpr std::array<const char*, 7> kWeekdays{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
constexpr int kLastYear = 9999;

Date date(int day, int month, int year) {
    return Date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

Date addDays(const Date& d, int days) {
    // Most events end in the month they start: no day numbers needed.
    if (d.month >= 1 && d.month <= 12 && d.day >= 1 && days >= 0 && d.day + days <= daysInMonth(d.month, d.year)) {
        return date(d.day + days, d.month, d.year);
    }
    return dateFromDayNumber(dayNumber(d) + days);
}

bool isRealDate(int day, int month, int year) {
    return year >= 1 && year <= kLastYear && isCalendarDate(date(day, month, year));
}

// For real dates (as every date compared here is: `from` is made one on the way in) the order of
// the day numbers is that of year, month and day.
bool onOrAfter(const Date& a, const Date& b) {
    if (a.year != b.year) {
        return a.year > b.year;
    }
    return a.month != b.month ? a.month > b.month : a.day >= b.day;
}

// "00" to "99", for the dates and times that make most of the calendar's digits.
constexpr auto kTwoDigits = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[static_cast<size_t>(2 * n)] = static_cast<char>('0' + n / 10);
        pairs[static_cast<size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// 0 to 99 as two digits.
char* putTwoDigits(char* at, int value) {
    std::memcpy(at, &kTwoDigits[static_cast<size_t>(2 * value)], 2);
    return at + 2;
}

// Writes the number with at least `width` digits, zeros in front, as "%0*d" does; returns the end.
char* putDigits(char* at, int value, int width) {
    if (value < 0) {
        return at + std::snprintf(at, 16, "%0*d", width, value);
    }
    if (value < 100 && width <= 2) {
        if (value < 10 && width < 2) {
            *at++ = static_cast<char>('0' + value);
            return at;
        }
        return putTwoDigits(at, value);
    }
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int n = static_cast<int>(end - digits); n < width; ++n) {
        *at++ = '0';
    }
    return std::copy(static_cast<const char*>(digits), end, at);
}

// A repeat rule's text, held in the plan: the longest is "FREQ=YEARLY;BYMONTHDAY=31;BYMONTH=12".
class RuleText {
public:
    RuleText() = default;
    explicit RuleText(std::string_view text) { add(text); }
    RuleText& add(std::string_view text) {
        m_size += static_cast<uint8_t>(text.copy(m_text + m_size, sizeof m_text - m_size));
        return *this;
    }
    RuleText& add(int number) {
        char digits[16];
        return add(std::string_view(digits, putDigits(digits, number, 1)));
    }
    std::string_view view() const { return {m_text, m_size}; }

private:
    char m_text[48];
    uint8_t m_size = 0;
};

// Where a repeating event starts and how it repeats.
struct Plan {
    Date first;
    RuleText rule;  // empty: a single occurrence
};

bool remembersFirstYear(const EventRecord& e) {
    const bool personal = e.hasType(EventTypeCode::Birthday) || e.hasType(EventTypeCode::WeddingAnniversary) ||
                          e.hasType(EventTypeCode::DeathMemorial);
    return personal && e.year > 0 && e.year != 19;
}

// The n-th given weekday (0 = Sunday) of a month, or 0 when the month has none.
int nthWeekday(int n, int weekday, int month, int year) {
    const int firstWeekday = dayOfWeek(date(1, month, year));
    const int day = 1 + (weekday - firstWeekday + 7) % 7 + 7 * (n - 1);
    return day <= daysInMonth(month, year) ? day : 0;
}

// The first month from `from` on whose chosen day (0: none) is on or after `from`.
template <typename DayOf>
std::optional<Date> firstInMonths(const Date& from, DayOf dayOf) {
    for (int k = 0; k < 24; ++k) {
        const int month = (from.month - 1 + k) % 12 + 1;
        const int year = from.year + (from.month - 1 + k) / 12;
        const int day = dayOf(month, year);
        if (day > 0 && year <= kLastYear && onOrAfter(date(day, month, year), from)) {
            return date(day, month, year);
        }
    }
    return std::nullopt;
}

std::optional<Plan> planFor(const EventRecord& e, const Date& from) {
    switch (static_cast<PeriodCode>(e.period)) {
        case PeriodCode::OnceOff:
            if (!isRealDate(e.day, e.month, e.year)) {
                return std::nullopt;
            }
            return Plan{date(e.day, e.month, e.year), {}};
        case PeriodCode::Weekly: {
            if (e.month < 1) {
                return std::nullopt;
            }
            const int weekday = (e.month - 1) % 7;
            const int ahead = (weekday - dayOfWeek(from) + 7) % 7;
            return Plan{addDays(from, ahead), RuleText("FREQ=WEEKLY;BYDAY=").add(kWeekdays[weekday])};
        }
        case PeriodCode::Monthly: {
            if (e.day < 1 || e.day > 31) {
                return std::nullopt;
            }
            const auto first =
                firstInMonths(from, [&](int month, int year) { return e.day <= daysInMonth(month, year) ? e.day : 0; });
            if (!first) {
                return std::nullopt;
            }
            return Plan{*first, RuleText("FREQ=MONTHLY;BYMONTHDAY=").add(e.day)};
        }
        case PeriodCode::SpecialMonthly: {
            if (e.day < 1 || e.day > 5 || e.month < 1 || e.month > 7) {
                return std::nullopt;
            }
            const int weekday = e.month - 1;
            const auto first =
                firstInMonths(from, [&](int month, int year) { return nthWeekday(e.day, weekday, month, year); });
            if (!first) {
                return std::nullopt;
            }
            return Plan{*first, RuleText("FREQ=MONTHLY;BYDAY=").add(e.day).add(kWeekdays[weekday])};
        }
        case PeriodCode::Yearly: {
            if (e.month < 1 || e.month > 12 || e.day < 1 || e.day > daysInMonth(e.month, 2000)) {
                return std::nullopt;
            }
            const Date start = remembersFirstYear(e) ? date(1, 1, e.year) : from;
            // 29 February waits for a leap year: at most eight years.
            for (int year = start.year; year <= start.year + 8 && year <= kLastYear; ++year) {
                if (isRealDate(e.day, e.month, year) && onOrAfter(date(e.day, e.month, year), start)) {
                    return Plan{date(e.day, e.month, year),
                                RuleText("FREQ=YEARLY;BYMONTHDAY=").add(e.day).add(";BYMONTH=").add(e.month)};
                }
            }
            return std::nullopt;
        }
        case PeriodCode::Recurring: {
            // The program never matches a day or month outside the calendar, and takes a
            // negative interval by its size.
            if (e.recurDays == 0 || e.day < 1 || e.day > 31 || e.month < 1 || e.month > 12) {
                return std::nullopt;
            }
            const int interval = e.recurDays < 0 ? -e.recurDays : e.recurDays;
            // The program counts the days from the date as it counts, so 31 April is 1 May.
            const Date first = dateFromDayNumber(dayNumber(date(e.day, e.month, e.year)));
            if (!isRealDate(first.day, first.month, first.year)) {
                return std::nullopt;
            }
            // An interval of 1 is the rule's default and goes unsaid.
            return Plan{first, interval == 1 ? RuleText("FREQ=DAILY") : RuleText("FREQ=DAILY;INTERVAL=").add(interval)};
        }
    }
    return std::nullopt;
}

// "19970709"
char* putDay(char* at, int day, int month, int year) {
    if (year >= 0 && year < 10000 && month >= 0 && month < 100 && day >= 0 && day < 100) {
        return putTwoDigits(putTwoDigits(putTwoDigits(putTwoDigits(at, year / 100), year % 100), month), day);
    }
    return putDigits(putDigits(putDigits(at, year, 4), month, 2), day, 2);
}

// "NAME:19970709", the value of an all-day DTSTART or DTEND.
void appendDayLine(std::string& out, std::string_view name, const Date& d) {
    char text[32];
    appendContentLine(out, name, std::string_view(text, putDay(text, d.day, d.month, d.year)));
}

// "NAME:19970709T093000": a floating local time.
void appendTimeLine(std::string& out, std::string_view name, const Date& d, const ClockTime& c) {
    char text[48];
    char* end = putDay(text, d.day, d.month, d.year);
    *end++ = 'T';
    end = putDigits(putDigits(end, c.hour, 2), c.minute, 2);
    *end++ = '0';
    *end++ = '0';
    appendContentLine(out, name, std::string_view(text, end));
}

// "20251222T104000Z": a moment in UTC.
std::string stampText(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    tm utc{};
    ::gmtime_r(&t, &utc);
    char text[96];
    char* end = putDay(text, utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
    *end++ = 'T';
    end = putDigits(putDigits(putDigits(end, utc.tm_hour, 2), utc.tm_min, 2), utc.tm_sec, 2);
    *end++ = 'Z';
    return std::string(text, end);
}

std::string_view typeName(const EventRecord& e, std::string& custom) {
    switch (static_cast<EventTypeCode>(e.eventType)) {
        case EventTypeCode::Normal:
            return "Normal";
        case EventTypeCode::Meeting:
            return "Meeting";
        case EventTypeCode::Appointment:
            return "Appointment";
        case EventTypeCode::Travel:
            return "Travel";
        case EventTypeCode::Holiday:
            return "Holiday";
        case EventTypeCode::ClassLecture:
            return "Class/Lecture";
        case EventTypeCode::ExamTest:
            return "Exam/Test";
        case EventTypeCode::SocialEvent:
            return "Social Event";
        case EventTypeCode::Birthday:
            return "Birthday";
        case EventTypeCode::WeddingAnniversary:
            return "Wedding Anniversary";
        case EventTypeCode::DeathMemorial:
            return "Death Memorial";
        case EventTypeCode::Custom:
            // CATEGORIES separates names by commas; the name stays one category.
            custom = toUtf8(trimBlanks(readField(e.customType)));
            std::replace(custom.begin(), custom.end(), ',', ' ');
            return custom.empty() ? std::string_view("Custom") : std::string_view(custom);
    }
    return {};
}

constexpr uint64_t kFnvBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
// The prime's powers: a run of n zero octets multiplies the hash by the n-th.
constexpr auto kFnvPrimePowers = [] {
    std::array<uint64_t, kEventRecordSize + 1> powers{};
    powers[0] = 1;
    for (size_t n = 1; n < powers.size(); ++n) {
        powers[n] = powers[n - 1] * kFnvPrime;
    }
    return powers;
}();

// FNV-1a of the record's bytes, its reserved and alignment bytes taken as zero. Most of a record
// is zeros (the ends of its texts), over which the hash only multiplies: each run of zero words
// is one multiplication.
uint64_t recordHash(const EventRecord& e) {
    std::array<uint8_t, kEventRecordSize> bytes{};
    EventRecord copy = e;
    copy.reservedByte = 0;
    copy.alignment1 = 0;
    copy.alignment2 = 0;
    encodeEventRecord(copy, bytes);
    uint64_t hash = kFnvBasis;
    size_t zeros = 0;  // the zero octets not yet multiplied in
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, &bytes[at], sizeof word);
        if (word == 0) {
            zeros += sizeof word;
            continue;
        }
        hash *= kFnvPrimePowers[zeros];
        zeros = 0;
        for (size_t i = at; i < at + sizeof word; ++i) {
            hash = (hash ^ bytes[i]) * kFnvPrime;
        }
    }
    hash *= kFnvPrimePowers[zeros];
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ bytes[at]) * kFnvPrime;
    }
    return hash;
}

// How many events of each hash came before: an open-addressed table with room for twice the
// events, made once for the export.
class HashCounts {
public:
    explicit HashCounts(int events) {
        size_t size = 16;
        while (size < 2 * static_cast<size_t>(std::max(events, 0))) {
            size *= 2;
        }
        m_slots.resize(size);
    }
    // The count before this one, and one more counted.
    int next(uint64_t hash) {
        for (size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.count == 0 || slot.hash == hash) {
                slot.hash = hash;
                return slot.count++;
            }
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        int count = 0;  // 0: free
    };
    std::vector<Slot> m_slots;
};

// A UID that stays the same over exports of an unchanged event: a hash of its bytes, and
// how many identical events came before it, "%016llx-%d@kestal". Returns the end.
char* putUid(char* at, const EventRecord& e, HashCounts& seen) {
    const uint64_t hashOfBytes = recordHash(e);
    uint64_t hash = hashOfBytes;
    for (int digit = 15; digit >= 0; --digit, hash >>= 4) {
        at[digit] = "0123456789abcdef"[hash & 0xF];
    }
    at += 16;
    *at++ = '-';
    at = putDigits(at, seen.next(hashOfBytes), 1);
    constexpr std::string_view kDomain = "@kestal";
    return at + kDomain.copy(at, kDomain.size());
}

bool isAsciiText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What every event's lines are made in, kept over the export so that they need no allocation.
struct EventScratch {
    std::string description;  // the UTF-8 of a description that is not ASCII
    std::string custom;
    std::string escaped;
};

void appendEvent(std::string& out, const EventRecord& e, const Plan& plan, const std::string& stamp, HashCounts& seen,
                 EventScratch& scratch) {
    out.append("BEGIN:VEVENT\r\n");
    char uid[48];
    appendContentLine(out, "UID", std::string_view(uid, putUid(uid, e, seen)));
    appendContentLine(out, "DTSTAMP", stamp);
    const int days = e.duration < 1 ? 1 : e.duration;
    const std::optional<ClockTime> start = clockTime(e.startHour, e.startMinute, e.startMarker);
    if (!start) {
        appendDayLine(out, "DTSTART;VALUE=DATE", plan.first);
        appendDayLine(out, "DTEND;VALUE=DATE", addDays(plan.first, days));
    } else {
        appendTimeLine(out, "DTSTART", plan.first, *start);
        const std::optional<ClockTime> end = clockTime(e.endHour, e.endMinute, e.endMarker);
        if (end) {
            // It ends after midnight when the end is not after the start on the last day.
            const bool pastMidnight =
                days == 1 && (end->hour < start->hour || (end->hour == start->hour && end->minute <= start->minute));
            appendTimeLine(out, "DTEND", addDays(plan.first, pastMidnight ? days : days - 1), *end);
        } else if (days > 1) {
            appendTimeLine(out, "DTEND", addDays(plan.first, days), {0, 0});
        }
    }
    if (!plan.rule.view().empty()) {
        appendContentLine(out, "RRULE", plan.rule.view());
    }
    // Code page 850 is ASCII below 0x80, as most descriptions are.
    std::string_view description = fieldView(e.description);
    if (!isAsciiText(description)) {
        scratch.description = toUtf8(description);
        description = scratch.description;
    }
    const std::string_view type = typeName(e, scratch.custom);
    const std::string_view summary = description.empty() ? type : description;
    scratch.escaped.clear();
    appendEscapedText(scratch.escaped, summary);
    appendContentLine(out, "SUMMARY", scratch.escaped);
    if (!type.empty()) {
        appendTextLine(out, "CATEGORIES", type);
    }
    out.append("BEGIN:VALARM\r\nACTION:DISPLAY\r\n");
    appendContentLine(out, "DESCRIPTION", scratch.escaped);
    if (e.warningDays > 0) {
        char text[16];
        out.append("TRIGGER:-P").append(text, putDigits(text, e.warningDays, 1)).append("D\r\n");
    } else {
        out.append("TRIGGER:PT0S\r\n");
    }
    out.append("END:VALARM\r\nEND:VEVENT\r\n");
}

}  // namespace

ICalendarText icalendarText(const EventTable& table, const Date& from, int64_t stampSeconds) {
    ICalendarText result;
    std::string& out = result.text;
    // About 330 octets a VEVENT: one allocation, and no copy as the text grows.
    out.reserve(128 + static_cast<size_t>(std::max<int>(table.eventCount, 0)) * 400);
    out.append("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vortane//Kestal 1.05//EN\r\n");
    const std::string stamp = stampText(stampSeconds);
    // A day past its month's end is the day it counts as; the plans then compare real dates.
    const Date start = dateFromDayNumber(dayNumber(from));
    HashCounts seen(table.eventCount);
    EventScratch scratch;
    for (int i = 0; i < table.eventCount; ++i) {
        const EventRecord& e = table.slots[static_cast<size_t>(i)];
        const std::optional<Plan> plan = planFor(e, start);
        if (!plan) {
            ++result.leftOut;
            continue;
        }
        appendEvent(out, e, *plan, stamp, seen, scratch);
        ++result.exported;
    }
    out.append("END:VCALENDAR\r\n");
    return result;
}

ICalendarResult exportICalendar(const std::string& path, const EventTable& table, const Date& from,
                                int64_t stampSeconds) {
    const ICalendarText calendar = icalendarText(table, from, stampSeconds);
    ICalendarResult result;
    result.write = writeFileAtomically(
        path, std::span(reinterpret_cast<const uint8_t*>(calendar.text.data()), calendar.text.size()));
    result.exported = calendar.exported;
    result.leftOut = calendar.leftOut;
    return result;
}

}  // namespace kestal
