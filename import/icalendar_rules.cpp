// The repeat rules of the iCalendar import; see icalendar_rules.h.
#include "import/icalendar_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kestal {
namespace {

// Turns the repeat properties of one VEVENT into a RepeatPattern, or into a reason why no period
// fits. repeatOf first refuses extra or excluded dates, several rules and the parts found by
// unheldParts, then passes the rule to the function for its frequency. Those functions share the
// interval and, where the named day matters, the shift in days between DTSTART's own date and the
// local one. An empty reason in the result marks success. occursBetween works on a finished
// pattern and tests it day by day with occursOn.
constexpr int kMaxRecurDays = 9999;  // the editor's four digits
constexpr std::array<const char*, 7> kWeekdays{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// libical keeps each BY part in a fixed array ended by ICAL_RECURRENCE_ARRAY_MAX. The capacity
// stops the count when the array is full and has no end mark.
int listSize(const short* values, int capacity) {
    int n = 0;
    while (n < capacity && values[n] != ICAL_RECURRENCE_ARRAY_MAX) {
        ++n;
    }
    return n;
}

// Going through day numbers carries the shift over the ends of months and years.
Date shifted(const Date& d, int days) {
    return dateFromDayNumber(dayNumber(d) + days);
}

// A refusal that taking the first occurrence alone would answer.
RuleResult cannotHold(std::string reason) {
    RuleResult r;
    r.reason = std::move(reason);
    r.firstOccurrenceWillDo = true;
    return r;
}

RuleResult holds(const RepeatPattern& pattern) {
    RuleResult r;
    r.pattern = pattern;
    return r;
}

std::string isoDate(const icaltimetype& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// The parts of a rule that no period here has, named as the rule names them.
std::string unheldParts(const icalrecurrencetype& r) {
    // The checks run in order and only the first part found is reported, so a rule with COUNT and
    // BYSETPOS names COUNT. The empty string at the end means that the frequency functions may go
    // on.
    if (r.count > 0) {
        return "ends after " + std::to_string(r.count) + " times (COUNT)";
    }
    if (!icaltime_is_null_time(r.until)) {
        return "ends on " + isoDate(r.until) + " (UNTIL)";
    }
    if (listSize(r.by_set_pos, ICAL_BY_SETPOS_SIZE) > 0) {
        return "picks days by their place in the set (BYSETPOS)";
    }
    if (listSize(r.by_year_day, ICAL_BY_YEARDAY_SIZE) > 0) {
        return "names days of the year (BYYEARDAY)";
    }
    if (listSize(r.by_week_no, ICAL_BY_WEEKNO_SIZE) > 0) {
        return "names weeks of the year (BYWEEKNO)";
    }
    if (listSize(r.by_hour, ICAL_BY_HOUR_SIZE) > 0 || listSize(r.by_minute, ICAL_BY_MINUTE_SIZE) > 0 ||
        listSize(r.by_second, ICAL_BY_SECOND_SIZE) > 0) {
        return "repeats at several times of the day (BYHOUR, BYMINUTE or BYSECOND)";
    }
    return {};
}

// No shift is needed here: the interval is counted from the start day, whichever zone that day is
// read in.
RuleResult daily(const icalrecurrencetype& r, int interval) {
    if (listSize(r.by_day, ICAL_BY_DAY_SIZE) > 0 || listSize(r.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 0 ||
        listSize(r.by_month, ICAL_BY_MONTH_SIZE) > 0) {
        return cannotHold("repeats daily on chosen days only (BYDAY, BYMONTHDAY or BYMONTH)");
    }
    if (interval > kMaxRecurDays) {
        return cannotHold("repeats every " + std::to_string(interval) + " days; at most " +
                          std::to_string(kMaxRecurDays));
    }
    RepeatPattern p{PeriodCode::Recurring};
    p.recurDays = interval;
    return holds(p);
}

RuleResult weekly(const icalrecurrencetype& r, int interval, const Date& ruleDate, int shift) {
    if (listSize(r.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 0 || listSize(r.by_month, ICAL_BY_MONTH_SIZE) > 0) {
        return cannotHold("repeats weekly in chosen months or days only (BYMONTH or BYMONTHDAY)");
    }
    const int days = listSize(r.by_day, ICAL_BY_DAY_SIZE);
    if (days > 1) {
        return cannotHold("repeats on several weekdays (BYDAY)");
    }
    int weekday = dayOfWeek(ruleDate);
    if (days == 1) {
        // Position 0 is a plain weekday such as TU; 2TU has position 2.
        if (icalrecurrencetype_day_position(r.by_day[0]) != 0) {
            return cannotHold("names a numbered weekday in a weekly rule (BYDAY)");
        }
        // libical counts weekdays from Sunday as 1, the pattern from Sunday as 0.
        weekday = int(icalrecurrencetype_day_day_of_week(r.by_day[0])) - 1;
    }
    if (interval > 1) {
        // Every n weeks on DTSTART's own weekday is every 7n days from DTSTART.
        if (weekday != dayOfWeek(ruleDate)) {
            return cannotHold("repeats every " + std::to_string(interval) + " weeks on another weekday than its start");
        }
        // 1428 weeks are 9996 days and pass; 1429 weeks are 10003 days and are refused.
        if (7 * interval > kMaxRecurDays) {
            return cannotHold("repeats every " + std::to_string(interval) + " weeks; at most every " +
                              std::to_string(kMaxRecurDays) + " days");
        }
        RepeatPattern p{PeriodCode::Recurring};
        p.recurDays = 7 * interval;
        return holds(p);
    }
    RepeatPattern p{PeriodCode::Weekly};
    // The remainder in C++ keeps the sign, so 7 is added before the second one. Sunday (0) with a
    // shift of -1 gives -1, then 6, which is Saturday.
    p.weekday = ((weekday + shift) % 7 + 7) % 7;
    return holds(p);
}

RuleResult monthly(const icalrecurrencetype& r, int interval, const Date& ruleDate, int shift) {
    if (interval > 1) {
        return cannotHold("repeats every " + std::to_string(interval) + " months");
    }
    if (listSize(r.by_month, ICAL_BY_MONTH_SIZE) > 0) {
        return cannotHold("repeats monthly in chosen months only (BYMONTH)");
    }
    const int monthDays = listSize(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int weekdays = listSize(r.by_day, ICAL_BY_DAY_SIZE);
    // One month day together with one weekday, as in BYDAY=FR;BYMONTHDAY=13, asks for both at
    // once, which neither monthly period can express.
    if (monthDays > 1 || weekdays > 1 || (monthDays == 1 && weekdays == 1)) {
        return cannotHold("repeats on several days of the month (BYDAY or BYMONTHDAY)");
    }
    if (weekdays == 1) {
        const int week = icalrecurrencetype_day_position(r.by_day[0]);
        const int weekday = int(icalrecurrencetype_day_day_of_week(r.by_day[0])) - 1;
        // BYDAY=TU without a number means all Tuesdays of the month, not one of them.
        if (week == 0) {
            return cannotHold(std::string("repeats on every ") + kWeekdays[size_t(weekday) % 7] + " of the month");
        }
        // Only weeks 1 to 5 fit the pattern; BYDAY=-1FR has position -1 and stops here.
        if (week < 0 || week > 5) {
            return cannotHold("counts its weekday from the end of the month (BYDAY=" + std::to_string(week) +
                              kWeekdays[size_t(weekday) % 7] + ")");
        }
        // A numbered weekday does not move evenly. In a month that begins on a Wednesday the first
        // Tuesday is the 7th, and the day after it, the 8th, is already the second Wednesday.
        if (shift != 0) {
            return cannotHold("its time zone moves it to another weekday of the month");
        }
        RepeatPattern p{PeriodCode::SpecialMonthly};
        p.week = week;
        p.weekday = weekday;
        return holds(p);
    }
    // Without BYMONTHDAY the rule repeats on DTSTART's day in its own zone; the shift is applied
    // further down.
    const int day = monthDays == 1 ? r.by_month_day[0] : ruleDate.day;
    if (day < 1 || day > 31) {
        return cannotHold("counts its day from the end of the month (BYMONTHDAY=" + std::to_string(day) + ")");
    }
    // Only days that every month has move with the zone to a day that every month has.
    if (shift != 0 && (day > 28 || day + shift < 1 || day + shift > 28)) {
        // Day 1 with a shift of -1 would be the last day of the month before, whose number varies.
        // Day 28 with a shift of 1 would be the 29th in most months but 1 March after a common
        // February.
        return cannotHold("its time zone moves it across the end of a month");
    }
    RepeatPattern p{PeriodCode::Monthly};
    // Days 29 to 31 get here only with a shift of 0.
    p.day = day + shift;
    return holds(p);
}

RuleResult yearly(const icalrecurrencetype& r, int interval, const Date& ruleDate, int shift) {
    if (interval > 1) {
        return cannotHold("repeats every " + std::to_string(interval) + " years");
    }
    if (listSize(r.by_day, ICAL_BY_DAY_SIZE) > 0) {
        return cannotHold("repeats on a weekday of a month or the year (BYDAY)");
    }
    if (listSize(r.by_month, ICAL_BY_MONTH_SIZE) > 1 || listSize(r.by_month_day, ICAL_BY_MONTHDAY_SIZE) > 1) {
        return cannotHold("repeats on several days of the year (BYMONTH or BYMONTHDAY)");
    }
    // A missing BYMONTH or BYMONTHDAY is filled from DTSTART: BYMONTH=5 on a start of 12 March
    // gives 12 May.
    const int month =
        listSize(r.by_month, ICAL_BY_MONTH_SIZE) == 1 ? icalrecurrencetype_month_month(r.by_month[0]) : ruleDate.month;
    const int day = listSize(r.by_month_day, ICAL_BY_MONTHDAY_SIZE) == 1 ? r.by_month_day[0] : ruleDate.day;
    // The year 2000 is a leap year, so 29 February passes and 30 February does not. The month is
    // checked first, so daysInMonth is asked only about months 1 to 12.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(month, 2000)) {
        return cannotHold("names a day that no year has, or counts it from the month's end");
    }
    RepeatPattern p{PeriodCode::Yearly};
    p.day = day;
    p.month = month;
    if (shift != 0) {
        // The day must move to the same day in common and in leap years.
        const Date common =
            day <= daysInMonth(month, 2001) ? shifted(Date{int16_t(day), int16_t(month), 2001}, shift) : Date{};
        // 2001 stands for common years and 2004 for leap years. 28 February moved by 1 is 1 March
        // in one and 29 February in the other, so it is refused; 31 December moved by 1 is 1
        // January in both and is held.
        const Date leap = shifted(Date{int16_t(day), int16_t(month), 2004}, shift);
        if (common.day != leap.day || common.month != leap.month) {
            return cannotHold("its time zone moves it to a day that differs in leap years");
        }
        p.day = leap.day;
        p.month = leap.month;
    }
    return holds(p);
}

bool occursOn(const RepeatPattern& p, const Date& d) {
    switch (p.period) {
        case PeriodCode::Weekly:
            return dayOfWeek(d) == p.weekday;
        case PeriodCode::Monthly:
            return d.day == p.day;
        case PeriodCode::SpecialMonthly:
            // Days 1 to 7 are week 1, 8 to 14 week 2 and so on: the 15th gives 14 / 7 + 1 = 3.
            return dayOfWeek(d) == p.weekday && (d.day - 1) / 7 + 1 == p.week;
        case PeriodCode::Yearly:
            return d.day == p.day && d.month == p.month;
        // Once-off and recurring patterns depend on a start date, which RepeatPattern does not
        // carry.
        default:
            return false;
    }
}

}  // namespace

RuleResult repeatOf(icalcomponent* event, const Date& ruleDate, const Date& localStart) {
    for (const icalproperty_kind kind : {ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXRULE_PROPERTY}) {
        if (icalcomponent_get_first_property(event, kind)) {
            const char* name = icalproperty_kind_to_string(kind);
            return cannotHold(std::string(kind == ICAL_EXDATE_PROPERTY ? "leaves out days" : "adds days or rules") +
                              " (" + (name ? name : "?") + ")");
        }
    }
    const int rules = icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY);
    if (rules == 0) {
        return holds(RepeatPattern{PeriodCode::OnceOff});
    }
    if (rules > 1) {
        return cannotHold("has several repeat rules (RRULE)");
    }
    const icalrecurrencetype r = icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
    // This has to come before the frequency is looked at, because the functions below do not check
    // these parts themselves.
    if (const std::string parts = unheldParts(r); !parts.empty()) {
        return cannotHold(parts);
    }
    const int interval = r.interval < 1 ? 1 : r.interval;
    // Positive when the local date is later: 3 March in the event's zone and 4 March here give 1.
    const int shift = dayNumber(localStart) - dayNumber(ruleDate);
    switch (r.freq) {
        case ICAL_DAILY_RECURRENCE:
            return daily(r, interval);
        case ICAL_WEEKLY_RECURRENCE:
            return weekly(r, interval, ruleDate, shift);
        case ICAL_MONTHLY_RECURRENCE:
            return monthly(r, interval, ruleDate, shift);
        case ICAL_YEARLY_RECURRENCE:
            return yearly(r, interval, ruleDate, shift);
        case ICAL_HOURLY_RECURRENCE:
            return cannotHold("repeats every hour");
        case ICAL_MINUTELY_RECURRENCE:
            return cannotHold("repeats every minute");
        case ICAL_SECONDLY_RECURRENCE:
            return cannotHold("repeats every second");
        default:
            break;
    }
    // Built without cannotHold, so firstOccurrenceWillDo stays false and a rule with an unknown
    // frequency is not offered as its first day.
    RuleResult damaged;
    damaged.reason = "damaged: its repeat rule cannot be read (RRULE)";
    return damaged;
}

bool occursBetween(const RepeatPattern& pattern, const Date& from, const Date& until) {
    // Every undated pattern occurs within eight years (29 February the longest).
    const int last = std::min(dayNumber(until), dayNumber(from) + 8 * 366);
    for (int n = dayNumber(from); n < last; ++n) {
        if (occursOn(pattern, dateFromDayNumber(n))) {
            return true;
        }
    }
    // True only when the range was cut to 2928 days: a longer one is taken to hold an occurrence.
    // An empty or reversed range skips the loop and gives false here.
    return dayNumber(until) > last;
}

}  // namespace kestal
