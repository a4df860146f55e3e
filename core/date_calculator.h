// The date calculator's result: the day numbers of a start and a finish date, the days
// between them and the difference broken down into days, months and years.
//
//   calculateDates({20, 10, 1990}, {15, 2, 1991})
//   // startDay 33165, finishDay 33283, difference 118; breakdown 26 days, 3 months, 0 years
//
// The breakdown counts whole years, then whole months, then the days left, from the earlier
// date to the later one. Dates are first taken as the days they count as, so 31 February 1991
// is 3 March. A day of the start that the month before the finish lacks (31 January to
// 1 March) carries on into the next month rather than leaving a negative count: 31 January
// 1991 to 1 March 1991 is 29 days, 0 months. When the finish lies before the start, the
// breakdown is that of the finish to the start with every part negative (or 0).
#pragma once

#include <cstdint>

#include "core/dates.h"

namespace kestal {

struct DateBreakdown {
    int days = 0;
    int months = 0;
    int years = 0;

    friend bool operator==(const DateBreakdown&, const DateBreakdown&) = default;
};

struct DateCalculation {
    int32_t startDay = 0;    // dayNumber of the start
    int32_t finishDay = 0;   // dayNumber of the finish
    int32_t difference = 0;  // finishDay - startDay, negative when the finish is earlier
    DateBreakdown breakdown;
};

// Any day, month and year are taken; the callers (the date calculator dialog, kestal-cli)
// refuse a 0 in any of them, and a date the calendar lacks, before calling.
DateCalculation calculateDates(const Date& start, const Date& finish);

}  // namespace kestal
