// The repeat rules of an imported VEVENT, read into one of the program's periods or refused
// with the reason; part of the iCalendar import (icalendar_import.h gives the rules).
#pragma once

#include <libical/ical.h>

#include <string>

#include "core/dates.h"
#include "core/records.h"

namespace kestal {

struct RepeatPattern {
    PeriodCode period = PeriodCode::OnceOff;
    int weekday = 0;    // weekly and special monthly: 0 = Sunday
    int week = 0;       // special monthly: 1 to 5
    int day = 0;        // monthly and yearly: the day of the month
    int month = 0;      // yearly
    int recurDays = 0;  // recurring: the interval
};

struct RuleResult {
    RepeatPattern pattern;
    std::string reason;                  // not empty: the rule cannot be held
    bool firstOccurrenceWillDo = false;  // the event could come over as its first day
};

// The period of the event's RRULE (once off without one). ruleDate is DTSTART's date in its
// own time zone, localStart the same moment on the local clock: a rule that the change of zone
// moves to another day is followed there where the day it names moves alike, and refused
// otherwise.
RuleResult repeatOf(icalcomponent* event, const Date& ruleDate, const Date& localStart);

// True when the pattern occurs on a day from `from` up to, not including, `until`.
bool occursBetween(const RepeatPattern& pattern, const Date& from, const Date& until);

}  // namespace kestal
