// The calendar's month grid; see calendar_marks.h.
//
// Each event is applied to the whole month before the next one, in table order, which gives the
// same marks as examining every event for each day in turn (the later event wins either way),
// and lets an event with a broken interval be reported once for the month.
#include "reminders/calendar_marks.h"

#include <algorithm>

#include "reminders/event_kinds.h"
#include "reminders/occurrence_engine.h"

namespace kestal {
namespace {

using namespace event_kinds;

class Month {
public:
    Month(int month, int year, CalendarGrid& grid)
        : m_month(month),
          m_year(year),
          m_length(daysInMonth(month, year)),
          m_firstColumn(dayOfWeek(date(1))),
          m_grid(grid) {
        for (int day = 1; day <= m_length; ++day) {
            cell(day).cellDay = static_cast<int16_t>(day);
        }
    }

    int month() const { return m_month; }
    int year() const { return m_year; }
    int length() const { return m_length; }
    int firstColumn() const { return m_firstColumn; }
    Date date(int day) const {
        return Date{static_cast<int16_t>(day), static_cast<int16_t>(m_month), static_cast<int16_t>(m_year)};
    }

    // Marks a day of the month; days outside it have no cell.
    void mark(int day, DayMark value) {
        if (day >= 1 && day <= m_length) {
            cell(day).dayMark = static_cast<int16_t>(value);
        }
    }

    // Marks every day of the given weekday (0 = Sunday).
    void markWeekday(int weekday, DayMark value) {
        for (int day = 1 + (weekday - m_firstColumn + 7) % 7; day <= m_length; day += 7) {
            mark(day, value);
        }
    }

private:
    CalendarCell& cell(int day) { return m_grid.cells[static_cast<size_t>(m_firstColumn + day - 1)]; }

    const int m_month;
    const int m_year;
    const int m_length;
    const int m_firstColumn;
    CalendarGrid& m_grid;
};

void markRecurring(const EventRecord& e, Month& month, Reporter& reporter) {
    if (e.recurDays == 0) {
        reporter.error(kZeroIntervalError);
        return;
    }
    if (!hasDateFields(e)) {
        return;
    }
    const int interval = e.recurDays < 0 ? -e.recurDays : e.recurDays;
    const int32_t first = dayNumber(Date{e.day, e.month, e.year});
    const int32_t sinceFirst = dayNumber(month.date(1)) - first;  // on the month's 1st
    int day = 1;
    if (sinceFirst < 0) {
        day = 1 - sinceFirst;
    } else if (sinceFirst % interval != 0) {
        day = 1 + interval - sinceFirst % interval;
    }
    for (; day <= month.length(); day += interval) {
        month.mark(day, DayMark::Event);
    }
}

// A day of a run of several days in the month the run started in.
void markRunDay(const EventRecord& e, Month& month, int day) {
    const int y = month.year();
    const bool onceOff = e.hasPeriod(PeriodCode::OnceOff);
    const bool holiday = e.hasType(EventTypeCode::Holiday);
    if (e.hasPeriod(PeriodCode::Yearly) && holiday) {
        month.mark(day, DayMark::HolidaySpan);
    } else if (onceOff && e.year == y) {
        month.mark(day, holiday ? DayMark::HolidaySpan : DayMark::Event);
    } else if (isAnniversary(e)) {
        if (firstYearReached(e, y)) {
            month.mark(day, DayMark::Event);
        }
    } else if (!onceOff) {
        month.mark(day, DayMark::Event);
    }
}

// Once-off, monthly, yearly and unknown periods: the event's own day, the further days of a run
// in the same month, and the days a run spills into the month after its own. A monthly event's
// own month is every month; a month without the event's day starts no run.
void markDated(const EventRecord& e, Month& month) {
    if (!isDayOfMonth(e.day)) {
        return;
    }
    const int y = month.year();
    const bool onceOff = e.hasPeriod(PeriodCode::OnceOff);
    const bool monthly = e.hasPeriod(PeriodCode::Monthly);
    const bool holiday = e.hasType(EventTypeCode::Holiday);
    if ((e.month == month.month() || monthly) && hasDayIn(e, month.month(), y)) {
        if (isAnniversary(e) ? firstYearReached(e, y) : (e.duration == 1 && (!onceOff || e.year == y))) {
            month.mark(e.day, DayMark::Event);
        }
        if (e.duration > 1) {
            const int last = std::min(e.day + e.duration - 1, month.length());
            for (int day = e.day; day <= last; ++day) {
                markRunDay(e, month, day);
            }
        }
    }
    const int before = month.month() == 1 ? 12 : month.month() - 1;
    const int beforeYear = month.month() == 1 ? y - 1 : y;
    if (!(e.month == before || monthly) || e.duration <= 1 || !hasDayIn(e, before, beforeYear)) {
        return;
    }
    const int spilled = std::min(e.day + e.duration - daysInMonth(before, beforeYear) - 1, month.length());
    for (int day = 1; day <= spilled; ++day) {
        if (monthly) {
            markRunDay(e, month, day);  // coloured as its days in its own month
        } else if (!onceOff && holiday) {
            month.mark(day, DayMark::HolidaySpan);
        } else if (!onceOff) {
            if (firstYearReached(e, y)) {
                month.mark(day, DayMark::Event);
            }
        } else if (e.year == beforeYear) {
            month.mark(day, holiday ? DayMark::HolidaySpan : DayMark::Event);
        }
    }
}

}  // namespace

void markDays(int month, int year, const Date& today, const EventTable& events, CalendarGrid& grid,
              Reporter& reporter) {
    grid = CalendarGrid{};
    if (!isMonth(month)) {
        return;
    }
    Month shown(month, year, grid);
    const int count = std::clamp<int>(events.eventCount, 0, kMaxEvents);
    for (int i = 0; i < count; ++i) {
        const EventRecord& e = events.slots[static_cast<size_t>(i)];
        switch (static_cast<PeriodCode>(e.period)) {
            case PeriodCode::SpecialMonthly:
                if (const int weekday = specialWeekday(e.month); weekday >= 0 && e.day >= 1) {
                    shown.mark(nthWeekdayDay(shown.firstColumn(), weekday, e.day), DayMark::Event);
                }
                break;
            case PeriodCode::Recurring:
                markRecurring(e, shown, reporter);
                break;
            case PeriodCode::Weekly:
                if (const int weekday = weeklyWeekday(e.month); weekday >= 0) {
                    shown.markWeekday(weekday, DayMark::Event);
                }
                break;
            default:
                markDated(e, shown);
                break;
        }
    }
    if (today.month == month && today.year == year) {
        shown.mark(today.day, DayMark::Today);
    }
}

}  // namespace kestal
