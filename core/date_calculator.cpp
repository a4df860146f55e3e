// The date calculator; see date_calculator.h.
#include "core/date_calculator.h"

namespace kestal {
namespace {

// From an earlier date to a later one, both as the days they count as.
DateBreakdown forwardBreakdown(const Date& from, const Date& to) {
    DateBreakdown b{to.day - from.day, to.month - from.month, to.year - from.year};
    // Borrow the month before the finish month, then the one before that when the start's
    // day is longer than that month (at most twice for days 1 to 31).
    int borrowed = to.month;
    while (b.days < 0) {
        --borrowed;
        --b.months;
        b.days += daysInMonth(borrowed, to.year);
    }
    while (b.months < 0) {
        --b.years;
        b.months += 12;
    }
    return b;
}

}  // namespace

DateCalculation calculateDates(const Date& start, const Date& finish) {
    DateCalculation result;
    result.startDay = dayNumber(start);
    result.finishDay = dayNumber(finish);
    result.difference = result.finishDay - result.startDay;
    const Date from = dateFromDayNumber(result.startDay);
    const Date to = dateFromDayNumber(result.finishDay);
    if (result.difference >= 0) {
        result.breakdown = forwardBreakdown(from, to);
    } else {
        const DateBreakdown b = forwardBreakdown(to, from);
        result.breakdown = {-b.days, -b.months, -b.years};
    }
    return result;
}

}  // namespace kestal
