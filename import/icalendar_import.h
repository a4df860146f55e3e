// The iCalendar import: the way back of the iCalendar export. Each VEVENT of a calendar becomes
// one event record where the program's periods hold it exactly; everything else is skipped
// with its reason, never changed into something that occurs on other days.
//
// Rules: a single date is once off; FREQ=WEEKLY with one weekday (BYDAY=TU, or DTSTART's
// weekday) weekly, and with INTERVAL=n every 7n days; FREQ=MONTHLY;BYMONTHDAY=d monthly;
// FREQ=MONTHLY;BYDAY=2TU (weeks 1 to 5) special monthly; FREQ=YEARLY on one month and day
// yearly; FREQ=DAILY;INTERVAL=n recurring every n days from DTSTART. Birthdays, wedding
// anniversaries and death memorials keep DTSTART's year as their first year; other yearly,
// weekly and monthly events have no start here, so one whose DTSTART lies after the import day
// is taken only when nothing of it would occur before DTSTART. COUNT, UNTIL, several weekdays,
// BYSETPOS and the other BY parts, EXDATE, RDATE, EXRULE, hourly rules, to-dos, journal
// entries, RECURRENCE-ID overrides and cancelled events are skipped; with
// `firstOccurrenceOnly` an event whose rule cannot be held comes over as its first occurrence,
// once off, and says so. Once-off events that have expired on the import day are skipped.
//
// Times: floating local times as they stand; a UTC or zoned time is converted to the local
// time zone as of DTSTART. Hours are stored as the editor stores them: 1 to 12 with the marker
// 'a' (12a is midnight) or 'p' (12p is noon). An all-day event lasts from DTSTART to DTEND (or
// DURATION) in days; a timed one keeps its end time, on its last day or after midnight of the
// day it starts (then it lasts one day), and an end at midnight means no end time. Durations
// above 99 days, or above one day for a recurring event, are skipped.
//
// The earliest display VALARM before the start gives the warning days (cut to 99 with a note);
// the first category gives the type where it names one (Birthday, Meeting, ...), a custom type
// otherwise, and Normal without a category. Birthdays and the other anniversary types are
// taken as such only for yearly events of one day, and the appointment types (Meeting, ...)
// only for other periods (a yearly Appointment is an annual event); elsewhere they become a
// custom type of the same name. SUMMARY becomes the
// description in code page 850, cut to 69 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/records.h"
#include "core/tables.h"
#include "import/icalendar_bounds.h"
#include "import/icalendar_file.h"

namespace kestal {

struct ImportOptions {
    Date today;                        // the import day: expiry and the start of undated repeats
    bool firstOccurrenceOnly = false;  // take a rule the periods cannot hold as its first day
};

struct ImportedEvent {
    EventRecord record;
    std::string summary;             // UTF-8, for the report
    std::vector<std::string> notes;  // what was cut, or "first occurrence only"
    bool firstOccurrenceOnly = false;
};

struct SkippedEvent {
    std::string summary;  // UTF-8; a to-do's or journal entry's too
    std::string reason;
};

struct ICalendarImport {
    // Not empty: the file as a whole cannot be read (missing, empty, broken, too large), and
    // nothing else is set.
    std::string error;
    std::vector<ImportedEvent> events;  // in file order
    std::vector<SkippedEvent> skipped;  // in file order
};

// Reads a calendar from its text; a text that icalendarRefusal refuses gives its reason as the error.
ICalendarImport readICalendar(std::string_view text, const ImportOptions& options);

// Reads the calendar file (readICalendarText); a file above kMaxICalendarBytes is refused before it
// is read.
ICalendarImport readICalendarFile(const std::string& path, const ImportOptions& options);

// Appends the imported events to the table in their order while it has room, and moves the
// events that found none to the skipped ones. Returns how many were appended.
int appendImported(ICalendarImport& calendar, EventTable& table);

}  // namespace kestal
