// The national date format (order of day and month, separator) and the printed forms of
// dates that follow it. The year is always last:
//
//   DateFormat dmy = DateFormat::fromNational(1, ".");   // day first
//   formatDate({5, 3, 1997}, dmy) == "05.03.1997"
//   formatDate({5, 3, 1997}, DateFormat::fromNational(0, "/")) == "03/05/1997"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "core/records.h"

namespace kestal {

struct DateFormat {
    int16_t dateOrder = 1;      // 0: day before month; any other value: month before day
    char dateSeparator = '-';

    // From the national settings: "iDate" 1 gives day first, 0 and 2 month first, any other
    // value is used as read; the first character of "sDate", or '-' when it is empty or not
    // plain ASCII.
    static DateFormat fromNational(int iDate, std::string_view sDate);

    bool dayFirst() const { return dateOrder == 0; }
};

// "%02d%c%02d%c%04d" with day and month in national order.
std::string formatDate(const Date& date, const DateFormat& format);

// The first and second of the three date fields as the user sees and types them.
struct DateParts {
    int first;
    int second;
};
DateParts orderDateParts(int day, int month, const DateFormat& format);

// The event list's line of one event: its date in national order, two blanks and its
// description, as UTF-8 ("05.03.1997  Anna's birthday").
std::string listLine(const EventRecord& record, const DateFormat& format);

}  // namespace kestal
