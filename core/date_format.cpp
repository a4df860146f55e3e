// National date format and the printed dates; see date_format.h.
#include "core/date_format.h"

#include <cstdio>

#include "core/codepage.h"
#include "core/text_field.h"

namespace kestal {

DateFormat DateFormat::fromNational(int iDate, std::string_view sDate) {
    DateFormat format;
    switch (iDate) {
        case 1:
            format.dateOrder = 0;
            break;
        case 0:
        case 2:
            format.dateOrder = 1;
            break;
        default:
            format.dateOrder = static_cast<int16_t>(iDate);
            break;
    }
    // Dates are printed in plain ASCII; the first byte of a longer character would print half of it.
    const bool usable = !sDate.empty() && static_cast<unsigned char>(sDate.front()) < 0x80;
    format.dateSeparator = usable ? sDate.front() : '-';
    return format;
}

DateParts orderDateParts(int day, int month, const DateFormat& format) {
    return format.dayFirst() ? DateParts{day, month} : DateParts{month, day};
}

std::string formatDate(const Date& date, const DateFormat& format) {
    const DateParts parts = orderDateParts(date.day, date.month, format);
    char text[32];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", parts.first, format.dateSeparator, parts.second,
                  format.dateSeparator, date.year);
    return text;
}

std::string listLine(const EventRecord& record, const DateFormat& format) {
    std::string line = formatDate(Date{record.day, record.month, record.year}, format);
    line += "  ";
    line += toUtf8(readField(record.description));
    return line;
}

}  // namespace kestal
