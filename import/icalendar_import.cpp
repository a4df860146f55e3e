// The iCalendar import; see icalendar_import.h. The repeat rules are read in
// icalendar_rules.cpp; this file reads the calendar, the times, the alarms and the texts.
#include "import/icalendar_import.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "core/codepage.h"
#include "core/text_field.h"
#include "import/icalendar_rules.h"
#include "reminders/expiry.h"

namespace kestal {
namespace {

constexpr int kMaxDuration = 99;     // the editor's two digits
constexpr int kMaxWarningDays = 99;  // likewise
constexpr int kMinutesPerDay = 24 * 60;

using ComponentPtr = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// Gives one trimmed line of UTF-8, empty when there is no SUMMARY. The raw summary also names the
// event in the skipped list; setDescription puts a title in place of an empty one.
std::string summaryOf(icalcomponent* c) {
    const icalproperty* p = icalcomponent_get_first_property(c, ICAL_SUMMARY_PROPERTY);
    const char* text = p ? icalproperty_get_summary(p) : nullptr;
    std::string summary = text ? text : "";
    for (char& ch : summary) {
        // Without the cast, the bytes of a UTF-8 letter would be negative where char is signed,
        // and each would turn into a blank.
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
            ch = ' ';  // a folded or escaped line break, a tab: the record holds one line
        }
    }
    return std::string(trimBlanks(summary));
}

// A local wall-clock moment in minutes, counted from day 0 of the program's day numbers.
int64_t minutesOf(const Date& d, int hour, int minute) {
    // Widened before the multiplication, so that it is done in 64 bits. Day 2 at 01:30 is 2 * 1440
    // + 90 = 2970.
    return int64_t(dayNumber(d)) * kMinutesPerDay + hour * 60 + minute;
}

// A date without a clock time has allDay set and hour and minute 0, so its moment() is the
// midnight that begins the day.
struct LocalTime {
    Date date;
    int hour = 0;
    int minute = 0;
    bool allDay = false;
    int64_t moment() const { return minutesOf(date, hour, minute); }
};

// Also keeps the year within the int16_t that Date is built from.
bool plausibleYear(int year) {
    return year >= 1 && year <= 9999;
}

// The zone of a time property: the one libical found, else the TZID as a built-in zone.
// std::nullopt when a TZID names a zone that neither the file nor the system knows.
std::optional<icaltimetype> withZone(icaltimetype t, icalproperty* p) {
    // Dates have no zone, and a time that already has one needs no lookup. Without a property
    // there is no TZID to ask: that is the case for an end worked out from DURATION.
    if (t.is_date || t.zone || !p) {
        return t;
    }
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (!tzid) {
        return t;  // floating
    }
    const char* name = icalparameter_get_tzid(tzid);
    icaltimezone* zone = name ? icaltimezone_get_builtin_timezone(name) : nullptr;
    if (!zone && name) {
        zone = icaltimezone_get_builtin_timezone_from_tzid(name);
    }
    // Not treated as floating: the event would then come over at a wrong hour without a word. The
    // caller skips the event or the alarm instead.
    if (!zone) {
        return std::nullopt;
    }
    t.zone = zone;
    return t;
}

// The time as the local clock shows it. std::nullopt for a time that is no real date and time
// of the years 1 to 9999.
std::optional<LocalTime> localTime(const icaltimetype& t) {
    const bool clockTime = t.is_date || (t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
                                         t.second >= 0 && t.second <= 60);
    // The month is checked before daysInMonth is asked about it. A second of 60 passes above, as a
    // leap second may have it.
    if (!clockTime || !plausibleYear(t.year) || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.month, t.year)) {
        return std::nullopt;
    }
    LocalTime local;
    // A date or a floating time means the same on every clock, so it is taken over without
    // conversion.
    if (t.is_date || !t.zone) {
        local.date = Date{int16_t(t.day), int16_t(t.month), int16_t(t.year)};
        local.hour = t.is_date ? 0 : t.hour;
        local.minute = t.is_date ? 0 : t.minute;
        local.allDay = t.is_date;
        return local;
    }
    // UTC has no changes to expand and so needs no such limit.
    if (t.year > kLastZonedYear && t.zone != icaltimezone_get_utc_timezone()) {
        return std::nullopt;
    }
    const time_t seconds = icaltime_as_timet_with_zone(t, t.zone);
    std::tm parts{};
    // Checked again after the conversion, which can cross a year's end: the last evening of 9999
    // in UTC is already the year 10000 further east.
    if (!localtime_r(&seconds, &parts) || !plausibleYear(parts.tm_year + 1900)) {
        return std::nullopt;
    }
    local.date = Date{int16_t(parts.tm_mday), int16_t(parts.tm_mon + 1), int16_t(parts.tm_year + 1900)};
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    return local;
}

// The earliest display alarm before the start, as days before the start's day; 0 for none.
int64_t warningDaysOf(icalcomponent* event, const LocalTime& start, const LocalTime& end) {
    // Each alarm is turned into a moment in local minutes, then into its day, and the one furthest
    // ahead wins. An alarm earlier on the start's own day gives 0, the same as no alarm.
    int64_t days = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!action || !trigger || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY) {
            continue;
        }
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        int64_t moment = 0;
        // A trigger is either a fixed time, which needs its zone, or a duration counted from the
        // start or the end.
        if (!icaltime_is_null_time(t.time)) {
            const auto zoned = withZone(t.time, trigger);
            const auto local = zoned ? localTime(*zoned) : std::nullopt;
            // An alarm that cannot be read is passed over; the event itself still comes over.
            if (!local) {
                continue;
            }
            moment = local->moment();
        } else {
            icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
            const bool fromEnd = related && icalparameter_get_related(related) == ICAL_RELATED_END;
            const int64_t seconds = int64_t(icaldurationtype_as_int(t.duration));
            // Rounds down to the earlier minute for both signs: 90 seconds after gives 1, 90
            // seconds before gives -((90 + 59) / 60) = -2, where plain division would give -1.
            moment =
                (fromEnd ? end.moment() : start.moment()) + (seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60));
        }
        if (moment < start.moment()) {
            // Division rounded down again, since C++ cuts towards zero: moment -1 lies on day -1,
            // not on day 0. For a start on day 100 at 09:00, an alarm ten hours before falls on
            // day 99 at 23:00 and gives 1 day of warning.
            const int64_t alarmDay =
                moment >= 0 ? moment / kMinutesPerDay : -((-moment + kMinutesPerDay - 1) / kMinutesPerDay);
            days = std::max(days, int64_t(dayNumber(start.date)) - alarmDay);
        }
    }
    return days;
}

struct TypeName {
    std::string_view name;
    EventTypeCode code;
};
// The names a category is compared with, without regard to case. Any other name becomes a custom
// type.
constexpr TypeName kTypeNames[] = {
    {"Normal", EventTypeCode::Normal},
    {"Meeting", EventTypeCode::Meeting},
    {"Appointment", EventTypeCode::Appointment},
    {"Travel", EventTypeCode::Travel},
    {"Holiday", EventTypeCode::Holiday},
    {"Class/Lecture", EventTypeCode::ClassLecture},
    {"Exam/Test", EventTypeCode::ExamTest},
    {"Social Event", EventTypeCode::SocialEvent},
    {"Birthday", EventTypeCode::Birthday},
    {"Wedding Anniversary", EventTypeCode::WeddingAnniversary},
    {"Death Memorial", EventTypeCode::DeathMemorial},
};

// Takes the first name of the first CATEGORIES property: "Meeting, Work" gives "Meeting". Without
// one the text is empty, which setType turns into the normal type.
std::string firstCategory(icalcomponent* c) {
    const icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY);
    const char* text = p ? icalproperty_get_categories(p) : nullptr;
    if (!text) {
        return {};
    }
    const std::string_view all(text);
    return std::string(trimBlanks(all.substr(0, all.find(','))));
}

// The types that count years from a first one. They need a yearly, one-day event in setType, and
// they are why readInto stores the start's year and startProblem lets an event start in a later
// year.
bool isAnniversary(EventTypeCode t) {
    return t == EventTypeCode::Birthday || t == EventTypeCode::WeddingAnniversary || t == EventTypeCode::DeathMemorial;
}

// The type of the event: a named type where it suits the period and a one-day event, else a
// custom type of that name.
void setType(EventRecord& record, const std::string& category, std::vector<std::string>& notes) {
    // Reads the record's period and duration, so fillRecord must have set them before.
    if (category.empty()) {
        record.eventType = code(EventTypeCode::Normal);
        return;
    }
    const bool yearly = record.hasPeriod(PeriodCode::Yearly);
    for (const TypeName& t : kTypeNames) {
        if (!sameICalendarName(category, t.name)) {
            continue;
        }
        // The types that a yearly event cannot have: all in the table but the anniversaries,
        // Normal, Holiday and Appointment.
        const bool appointmentType = !isAnniversary(t.code) && t.code != EventTypeCode::Normal &&
                                     t.code != EventTypeCode::Holiday && t.code != EventTypeCode::Appointment;
        // A yearly "Meeting" does not fit, nor does a "Birthday" that happens once; both keep
        // their name as a custom type.
        const bool fits = isAnniversary(t.code) ? yearly && record.duration == 1 : !(yearly && appointmentType);
        if (fits) {
            record.eventType = code(t.code);
            return;
        }
        // No other entry has this name, so the search ends and the custom type below takes over.
        break;
    }
    record.eventType = code(EventTypeCode::Custom);
    const std::string name = fromUtf8(category);
    storeTerminated(record.customType, name);
    // Measured after fromUtf8, as the limit is on the converted bytes, with one place of the field
    // kept for the terminator.
    if (name.size() > record.customType.size() - 1) {
        notes.push_back("type name cut to " + std::to_string(record.customType.size() - 1) + " characters");
    }
}

void setDescription(EventRecord& record, const std::string& summary, std::vector<std::string>& notes) {
    const std::string text = fromUtf8(summary.empty() ? std::string("(no title)") : summary);
    storeTerminated(record.description, text);
    if (text.size() > record.description.size() - 1) {
        notes.push_back("description cut to " + std::to_string(record.description.size() - 1) + " characters");
    }
}

// The editor's clock: hours 1 to 12 with 'a' or 'p'.
void storeClock(int hour, int minute, int16_t& h, int16_t& m, char& marker) {
    // Hour 0 becomes 12 'a', 12 becomes 12 'p' and 13 becomes 1 'p'.
    h = int16_t(hour % 12 == 0 ? 12 : hour % 12);
    m = int16_t(minute);
    marker = hour < 12 ? 'a' : 'p';
}

// days counts the first day too, so it is at least 1. endHour and endMinute mean something only
// when hasEnd is set.
struct Span {
    int64_t days = 1;
    bool hasEnd = false;
    int endHour = 0, endMinute = 0;
};

// How long the event lasts, read back as the export writes it; std::nullopt when it ends
// before it starts.
std::optional<Span> spanOf(const LocalTime& start, const LocalTime& end) {
    Span span;
    const int64_t dayDiff = int64_t(dayNumber(end.date)) - dayNumber(start.date);
    // An all-day end is the day after the last one: from the 1st to the 3rd is 2 days. An end
    // equal to the start still gives 1 day.
    if (start.allDay) {
        if (dayDiff < 0) {
            return std::nullopt;
        }
        span.days = std::max<int64_t>(dayDiff, 1);
        return span;
    }
    if (end.moment() < start.moment()) {
        return std::nullopt;
    }
    // Also the way an event without an end arrives here, since readInto then passes the start as
    // the end: one day, no end time.
    if (end.moment() == start.moment()) {
        return span;
    }
    if (end.hour == 0 && end.minute == 0 && dayDiff > 0) {
        span.days = dayDiff;  // up to midnight after its last day: no end time
        return span;
    }
    span.hasEnd = true;
    span.endHour = end.hour;
    span.endMinute = end.minute;
    const bool endsBeforeStartTime = end.hour * 60 + end.minute <= start.hour * 60 + start.minute;
    // Counts the days on which the event starts its daily hours, so a night that runs past
    // midnight adds none: 22:00 to 06:00 the next day is 1 + 1 - 1 = 1 day. From 09:00 on the 1st
    // to 17:00 on the 3rd is 2 + 1 = 3 days.
    span.days = dayDiff + 1 - (dayDiff > 0 && endsBeforeStartTime ? 1 : 0);
    return span;
}

// Turns one VEVENT at a time into a record, or into a skipped entry with its reason. It keeps
// references to the options and the result, so both must outlive it.
class EventReader {
public:
    EventReader(const ImportOptions& options, ICalendarImport& out) : m_options(options), m_out(out) {}

    // Each event ends up in exactly one of the two lists. readInto may fail with the record half
    // filled, which is why it works on a local one that is moved out only on success.
    void read(icalcomponent* event) {
        const std::string summary = summaryOf(event);
        std::string reason;
        ImportedEvent imported;
        if (readInto(event, summary, imported, reason)) {
            m_out.events.push_back(std::move(imported));
        } else {
            m_out.skipped.push_back({summary, reason});
        }
    }

private:
    bool readInto(icalcomponent* event, const std::string& summary, ImportedEvent& imported, std::string& reason) {
        // libical puts an X-LIC-ERROR property where it could not read something. The lost value
        // might be the end or the repeat rule, so the event is refused rather than imported
        // without it.
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
            const char* text = icalproperty_get_xlicerror(p);
            reason = std::string("damaged: ") + (text ? text : "unreadable property");
            return false;
        }
        if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
            reason = "changes one day of a repeating event (RECURRENCE-ID); the repeating event comes over unchanged";
            return false;
        }
        if (icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY);
            status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED) {
            reason = "cancelled";
            return false;
        }
        icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!dtstart) {
            reason = "has no start (DTSTART)";
            return false;
        }
        const auto zonedStart = withZone(icalcomponent_get_dtstart(event), dtstart);
        if (!zonedStart) {
            reason = "its time zone is not known";
            return false;
        }
        // Asked before localTime, which would return nothing for such a year as well and leave the
        // start to be reported as damaged.
        if (zonedStart->zone && zonedStart->year > kLastZonedYear) {
            reason = "its time zone is not followed beyond the year " + std::to_string(kLastZonedYear);
            return false;
        }
        const auto start = localTime(*zonedStart);
        if (icaltime_is_null_time(*zonedStart) || !start) {
            reason = "damaged: its start is no date and time of the years 1 to 9999";
            return false;
        }
        icalproperty* dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY);
        // libical works out the end from DURATION when there is no DTEND; dtend is then null and
        // withZone returns the time as it is. With neither, the end is a null time.
        const auto zonedEnd = withZone(icalcomponent_get_dtend(event), dtend);
        if (!zonedEnd) {
            reason = "the time zone of its end is not known";
            return false;
        }
        // spanOf looks at the start alone to tell days from clock times, so a mixed pair would be
        // measured wrongly.
        if (!icaltime_is_null_time(*zonedEnd) && zonedEnd->is_date != zonedStart->is_date) {
            reason = "damaged: its start and its end are not both dates or both times";
            return false;
        }
        const auto end = icaltime_is_null_time(*zonedEnd) ? start : localTime(*zonedEnd);
        if (!end) {
            reason = "its end cannot be read as a local date and time";
            return false;
        }
        const auto span = spanOf(*start, *end);
        if (!span) {
            reason = "ends before it starts";
            return false;
        }

        // The date in the event's own zone, which the repeat rule speaks of. It can differ from
        // the local date: 23:30 UTC on a Monday is already Tuesday further east. repeatOf gets
        // both.
        const Date ruleDate{int16_t(zonedStart->day), int16_t(zonedStart->month), int16_t(zonedStart->year)};
        RuleResult rule = repeatOf(event, ruleDate, start->date);
        const std::string category = firstCategory(event);
        EventRecord& r = imported.record;
        std::string firstReason;
        // The first round tries the event with its repeat rule. If the rule or its start cannot be
        // kept and the options allow it, a second round builds the first occurrence alone; a
        // problem in that round is final.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (rule.reason.empty()) {
                // The second round must not inherit fields or notes from the first.
                r = EventRecord{};
                imported.notes.clear();
                if (!fillRecord(r, rule.pattern, *start, *span, reason)) {
                    return false;
                }
                setType(r, category, imported.notes);
                // Comes after setType because startProblem treats a yearly event differently when
                // its type is an anniversary.
                rule.reason = startProblem(r, rule.pattern, start->date);
                // The record could be filled, so whatever startProblem finds is about the
                // repeating, and the first occurrence can stand by itself.
                rule.firstOccurrenceWillDo = true;
            }
            if (rule.reason.empty()) {
                break;
            }
            if (!rule.firstOccurrenceWillDo || !m_options.firstOccurrenceOnly || attempt > 0) {
                reason = rule.reason;
                return false;
            }
            imported.firstOccurrenceOnly = true;
            firstReason = rule.reason;
            // A default result has no reason and no rule, so the next round goes straight to
            // filling the record.
            rule = RuleResult{};
        }
        if (imported.firstOccurrenceOnly) {
            imported.notes.insert(imported.notes.begin(), "first occurrence only: " + firstReason);
        }
        if (r.hasType(EventTypeCode::Birthday) || r.hasType(EventTypeCode::WeddingAnniversary) ||
            r.hasType(EventTypeCode::DeathMemorial)) {
            r.year = start->date.year;  // ages and anniversaries count from the first year
        }
        const int64_t warning = warningDaysOf(event, *start, *end);
        // Limited while still 64 bits wide; an alarm can lie further ahead than an int16_t holds.
        r.warningDays = int16_t(std::min<int64_t>(warning, kMaxWarningDays));
        if (warning > kMaxWarningDays) {
            imported.notes.push_back("reminded " + std::to_string(kMaxWarningDays) + " days ahead, not " +
                                     std::to_string(warning));
        }
        setDescription(r, summary, imported.notes);
        // Comes last because hasExpired needs the finished record. Repeating events are not
        // tested, as an old start says nothing about whether they still occur.
        if (r.hasPeriod(PeriodCode::OnceOff) && hasExpired(r, m_options.today)) {
            reason = "is over (" + isoDateText(start->date) + ")";
            return false;
        }
        imported.summary = summary;
        return true;
    }

    // Why a repeating event cannot start where DTSTART says, or an empty text.
    std::string startProblem(const EventRecord& r, const RepeatPattern& p, const Date& start) const {
        // Once-off and recurring records hold their full start date. For the others a start before
        // today does no harm: the days that would come too early are already past.
        if (p.period == PeriodCode::OnceOff || p.period == PeriodCode::Recurring ||
            dayNumber(start) < dayNumber(m_options.today)) {
            return {};
        }
        // The range is the start day alone, its upper end being left out.
        if (!occursBetween(p, start, dateFromDayNumber(dayNumber(start) + 1))) {
            return "its start (DTSTART) is not one of its repeat days";
        }
        const bool keepsFirstYear = p.period == PeriodCode::Yearly && isAnniversary(EventTypeCode(r.eventType));
        // A weekly Monday event whose first Monday is three weeks away would show up next Monday
        // already, so it is refused. An anniversary is exempt because readInto stores its first
        // year in the record.
        if (!keepsFirstYear && occursBetween(p, m_options.today, start)) {
            return "starts only on " + isoDateText(start) + "; here it has no start date and would come earlier";
        }
        return {};
    }

    // Expects a fresh record, since it sets only the fields that the period uses. What day and
    // month mean depends on the period.
    static bool fillRecord(EventRecord& r, const RepeatPattern& pattern, const LocalTime& start, const Span& span,
                           std::string& reason) {
        // Checked before the number of days is narrowed to int16_t below.
        if (span.days > kMaxDuration) {
            reason = "lasts " + std::to_string(span.days) + " days; at most " + std::to_string(kMaxDuration);
            return false;
        }
        if (pattern.period == PeriodCode::Recurring && span.days > 1) {
            reason = "a recurring event lasts one day here; this one lasts " + std::to_string(span.days);
            return false;
        }
        r.period = code(pattern.period);
        r.duration = int16_t(span.days);
        switch (pattern.period) {
            case PeriodCode::OnceOff:
            case PeriodCode::Recurring:
                r.day = start.date.day;
                r.month = start.date.month;
                r.year = start.date.year;
                r.recurDays = int16_t(pattern.recurDays);
                break;
            case PeriodCode::Weekly:
                // A weekly record keeps its weekday in the month field, counted from 1, while the
                // pattern counts from 0.
                r.month = int16_t(pattern.weekday + 1);
                break;
            case PeriodCode::Monthly:
                r.day = int16_t(pattern.day);
                r.month = start.date.month;
                break;
            case PeriodCode::SpecialMonthly:
                // Here day holds the week of the month and month the weekday, again counted from
                // 1.
                r.day = int16_t(pattern.week);
                r.month = int16_t(pattern.weekday + 1);
                break;
            // The year is left alone: readInto sets it afterwards for the anniversary types.
            case PeriodCode::Yearly:
                r.day = int16_t(pattern.day);
                r.month = int16_t(pattern.month);
                break;
        }
        // An all-day event keeps the clock fields as a new EventRecord has them. An end time is
        // stored only where spanOf found one.
        if (!start.allDay) {
            storeClock(start.hour, start.minute, r.startHour, r.startMinute, r.startMarker);
            if (span.hasEnd) {
                storeClock(span.endHour, span.endMinute, r.endHour, r.endMinute, r.endMarker);
            }
        }
        return true;
    }

    const ImportOptions& m_options;
    ICalendarImport& m_out;
};

// Walks one level of components in file order. libical keeps the position of this walk inside the
// parent, so nothing called from the loop may walk the same parent.
void readComponents(icalcomponent* parent, EventReader& reader, ICalendarImport& out, int depth) {
    for (icalcomponent* c = icalcomponent_get_first_component(parent, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(parent, ICAL_ANY_COMPONENT)) {
        switch (icalcomponent_isa(c)) {
            case ICAL_VEVENT_COMPONENT:
                reader.read(c);
                break;
            case ICAL_VTODO_COMPONENT:
                out.skipped.push_back({summaryOf(c), "a to-do (VTODO), not an event"});
                break;
            case ICAL_VJOURNAL_COMPONENT:
                out.skipped.push_back({summaryOf(c), "a journal entry (VJOURNAL), not an event"});
                break;
            case ICAL_VCALENDAR_COMPONENT:
                // Depth 0 is the nameless root that libical puts around several calendars. A
                // VCALENDAR inside another one is passed over, so the recursion goes one level
                // deep at most.
                if (depth == 0) {
                    readComponents(c, reader, out, depth + 1);  // several calendars in one file
                }
                break;
            default:
                break;  // time zones are read with the times; free/busy and the rest are not events
        }
    }
}

}  // namespace

ICalendarImport readICalendar(std::string_view text, const ImportOptions& options) {
    ICalendarImport result;
    // Must come before the parser, which has no such bounds of its own: the text's size, nesting
    // and time zones are checked here.
    result.error = icalendarRefusal(text);
    if (!result.error.empty()) {
        return result;
    }
    // Lets libical report bad input through its return values instead of aborting the program. The
    // setting holds for the whole process.
    icalerror_set_errors_are_fatal(0);
    // A string_view need not end in a zero byte, which the parser relies on.
    const std::string terminated(text);
    ComponentPtr root(icalparser_parse_string(terminated.c_str()), icalcomponent_free);
    // libical gives a lone calendar as VCALENDAR itself and several as an XROOT that holds them;
    // anything else is no calendar.
    if (!root || (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT &&
                  icalcomponent_isa(root.get()) != ICAL_XROOT_COMPONENT)) {
        result.error = "The file cannot be read as an iCalendar calendar.";
        return result;
    }
    EventReader reader(options, result);
    // A lone calendar starts at depth 1, so that its own events are read but no calendar nested in
    // it.
    readComponents(root.get(), reader, result, icalcomponent_isa(root.get()) == ICAL_XROOT_COMPONENT ? 0 : 1);
    return result;
}

ICalendarImport readICalendarFile(const std::string& path, const ImportOptions& options) {
    std::string text;
    ICalendarImport result;
    result.error = readICalendarText(path, text);
    // When reading fails, the result carries the error alone, with no events and no skipped
    // entries.
    return result.error.empty() ? readICalendar(text, options) : result;
}

}  // namespace kestal
