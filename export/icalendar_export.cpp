// The iCalendar export; see icalendar_export.h.
#include "export/icalendar_export.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <span>

#include "core/clock_time.h"
#include "core/codepage.h"
#include "core/records.h"
#include "core/text_field.h"

namespace kestal {
namespace {

constexpr std::array<const char*, 7> kWeekdays{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
constexpr int kLastYear = 9999;

Date date(int day, int month, int year) {
    return Date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

Date addDays(const Date& d, int days) {
    return dateFromDayNumber(dayNumber(d) + days);
}

bool isRealDate(int day, int month, int year) {
    return year >= 1 && year <= kLastYear && isCalendarDate(date(day, month, year));
}

bool onOrAfter(const Date& a, const Date& b) {
    return dayNumber(a) >= dayNumber(b);
}

// Where a repeating event starts and how it repeats.
struct Plan {
    Date first;
    std::string rule;  // empty: a single occurrence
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
            return Plan{date(e.day, e.month, e.year), ""};
        case PeriodCode::Weekly: {
            if (e.month < 1) {
                return std::nullopt;
            }
            const int weekday = (e.month - 1) % 7;
            const int ahead = (weekday - dayOfWeek(from) + 7) % 7;
            return Plan{addDays(from, ahead), std::string("FREQ=WEEKLY;BYDAY=") + kWeekdays[weekday]};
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
            return Plan{*first, "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(e.day)};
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
            return Plan{*first, "FREQ=MONTHLY;BYDAY=" + std::to_string(e.day) + kWeekdays[weekday]};
        }
        case PeriodCode::Yearly: {
            if (e.month < 1 || e.month > 12 || e.day < 1 || e.day > daysInMonth(e.month, 2000)) {
                return std::nullopt;
            }
            const Date start = remembersFirstYear(e) ? date(1, 1, e.year) : from;
            // 29 February waits for a leap year: at most eight years.
            for (int year = start.year; year <= start.year + 8 && year <= kLastYear; ++year) {
                if (isRealDate(e.day, e.month, year) && onOrAfter(date(e.day, e.month, year), start)) {
                    return Plan{date(e.day, e.month, year), "FREQ=YEARLY;BYMONTH=" + std::to_string(e.month) +
                                                                ";BYMONTHDAY=" + std::to_string(e.day)};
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
            return Plan{first, "FREQ=DAILY;INTERVAL=" + std::to_string(interval)};
        }
    }
    return std::nullopt;
}

icaltimetype dayTime(const Date& d) {
    icaltimetype t = icaltime_null_time();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.is_date = 1;
    return t;
}

icaltimetype dateTime(const Date& d, const ClockTime& c) {
    icaltimetype t = dayTime(d);
    t.is_date = 0;
    t.hour = c.hour;
    t.minute = c.minute;
    return t;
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

// A UID that stays the same over exports of an unchanged event: a hash of its bytes, and
// how many identical events came before it.
std::string uidFor(const EventRecord& e, std::map<uint64_t, int>& seen) {
    std::array<uint8_t, kEventRecordSize> bytes{};
    EventRecord copy = e;
    copy.reservedByte = 0;
    copy.alignment1 = 0;
    copy.alignment2 = 0;
    encodeEventRecord(copy, bytes);
    uint64_t hash = 14695981039346656037ull;
    for (const uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%016llx-%d@kestal", static_cast<unsigned long long>(hash), seen[hash]++);
    return text;
}

icalcomponent* eventComponent(const EventRecord& e, const Plan& plan, const icaltimetype& stamp,
                              const std::string& uid) {
    icalcomponent* vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(stamp));
    const int days = e.duration < 1 ? 1 : e.duration;
    const std::optional<ClockTime> start = clockTime(e.startHour, e.startMinute, e.startMarker);
    if (!start) {
        icalcomponent_add_property(vevent, icalproperty_new_dtstart(dayTime(plan.first)));
        icalcomponent_add_property(vevent, icalproperty_new_dtend(dayTime(addDays(plan.first, days))));
    } else {
        const icaltimetype begin = dateTime(plan.first, *start);
        icalcomponent_add_property(vevent, icalproperty_new_dtstart(begin));
        const std::optional<ClockTime> end = clockTime(e.endHour, e.endMinute, e.endMarker);
        if (end) {
            icaltimetype finish = dateTime(addDays(plan.first, days - 1), *end);
            if (icaltime_compare(finish, begin) <= 0) {
                finish = dateTime(addDays(plan.first, days), *end);  // it ends after midnight
            }
            icalcomponent_add_property(vevent, icalproperty_new_dtend(finish));
        } else if (days > 1) {
            icalcomponent_add_property(vevent, icalproperty_new_dtend(dateTime(addDays(plan.first, days), {0, 0})));
        }
    }
    if (!plan.rule.empty()) {
        icalcomponent_add_property(vevent, icalproperty_new_rrule(icalrecurrencetype_from_string(plan.rule.c_str())));
    }
    const std::string description = toUtf8(readField(e.description));
    std::string custom;
    const std::string_view type = typeName(e, custom);
    const std::string summary = description.empty() ? std::string(type) : description;
    icalcomponent_add_property(vevent, icalproperty_new_summary(summary.c_str()));
    if (!type.empty()) {
        icalcomponent_add_property(vevent, icalproperty_new_categories(std::string(type).c_str()));
    }
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    icaltriggertype trigger = icaltriggertype_from_int(0);
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = 1;
    trigger.duration.days = e.warningDays > 0 ? static_cast<unsigned int>(e.warningDays) : 0;
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(vevent, alarm);
    return vevent;
}

}  // namespace

ICalendarText icalendarText(const EventTable& table, const Date& from, int64_t stampSeconds) {
    ICalendarText result;
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Vortane//Kestal 1.05//EN"));
    const icaltimetype stamp =
        icaltime_from_timet_with_zone(static_cast<time_t>(stampSeconds), 0, icaltimezone_get_utc_timezone());
    std::map<uint64_t, int> seen;
    for (int i = 0; i < table.eventCount; ++i) {
        const EventRecord& e = table.slots[static_cast<size_t>(i)];
        const std::optional<Plan> plan = planFor(e, from);
        if (!plan) {
            ++result.leftOut;
            continue;
        }
        icalcomponent_add_component(calendar, eventComponent(e, *plan, stamp, uidFor(e, seen)));
        ++result.exported;
    }
    char* text = icalcomponent_as_ical_string_r(calendar);
    result.text = text;
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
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
