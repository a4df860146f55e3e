// An iCalendar file as text, and what refuses it as a whole before a parser sees it: the file
// cannot be read or is too large, the text is empty, is no calendar, is cut short, holds binary
// data or breaks a bound of icalendar_bounds.h. No iCalendar library: kestal-cli, which has
// none, reads a file the same way before it decides whether it needs the import's helper.
//
//   std::string text;
//   std::string error = readICalendarText("in.ics", text);  // "" when read
//   if (error.empty()) error = icalendarRefusal(text);       // "" when it may be parsed
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestal {

// What a file may hold before it is refused as a whole, without being read.
constexpr size_t kMaxICalendarBytes = 16 * 1024 * 1024;

// Names as iCalendar compares them: "vcalendar" is "VCALENDAR".
bool sameICalendarName(std::string_view a, std::string_view b);

// Reads the file's bytes (as far as its size when it was looked at), or its first `atMost`.
// Returns why it could not, in a sentence for the user ("Cannot open ...", too large), or an
// empty text.
std::string readICalendarText(const std::string& path, std::string& text, size_t atMost = kMaxICalendarBytes);

// Why the text cannot be read as a calendar at all, in a sentence for the user; empty when it
// may be parsed.
std::string icalendarRefusal(std::string_view text);

}  // namespace kestal
