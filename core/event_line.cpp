// The shared record line; see event_line.h.
#include "core/event_line.h"

#include <cstdio>

#include "core/codepage.h"
#include "core/text_field.h"

namespace kestal {
namespace {

// One stored character as text: code page 850 to UTF-8, a NUL as a blank.
std::string character(char c) {
    return c == '\0' ? std::string(" ") : toUtf8(std::string_view(&c, 1));
}

// The form must hold exactly one int conversion. Its width is a minimum, so "%02d" turns 3 into
// "03" but leaves 120 as three digits; the longest int, 11 characters with its sign, fits the
// buffer.
std::string number(const char* form, int value) {
    char text[16];
    std::snprintf(text, sizeof text, form, value);
    return text;
}

// The marker follows the minutes without a separator, so 9, 5 and a marker of 0 give "09:05 ".
std::string time(int hour, int minute, char marker) {
    return number("%02d", hour) + ":" + number("%02d", minute) + character(marker);
}

}  // namespace

std::string eventLine(const EventRecord& event, const DateFormat& format) {
    // The braces fill Date by position, day first; swapped members would still compile.
    std::string line = formatDate(Date{event.day, event.month, event.year}, format);
    line += ',' + time(event.startHour, event.startMinute, event.startMarker);
    line += ',' + time(event.endHour, event.endMinute, event.endMarker);
    line += ',' + number("%02d", event.warningDays);
    line += ',' + number("%d", event.duration);
    line += ',' + character(event.period) + character(event.eventType) + ',';
    line += '"' + toUtf8(readField(event.customType)) + "\",\"" + toUtf8(readField(event.description)) + '"';
    line += kLineEnd;
    return line;
}

}  // namespace kestal
