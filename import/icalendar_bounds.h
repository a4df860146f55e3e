// The bounds an iCalendar text must keep before the parser sees it. The parser recurses once per
// nested component, unfolds each content line by copying it again and again, and works out a
// time zone's changes one by one from its rules up to the year a time asks for: a file of a few
// megabytes could overflow its stack, take minutes, or expand a zone without end. One pass over
// the text, without parsing it, checks what would cost that much:
//
//   - how deep components nest (VCALENDAR > VEVENT > VALARM is 3),
//   - how long a content line is once unfolded,
//   - how many components there are, how many of them are events, to-dos and journal entries,
//     and how many are time zones,
//   - how many changes the time zones' rules (RRULE, RDATE) give up to the last year a zoned
//     time is followed, estimated from the rule's frequency, interval, COUNT, UNTIL and BY
//     lists (an over-estimate where a BY list filters rather than adds).
//
//   checkICalendarBounds(text)  // "" when the text may be parsed, else the reason it may not
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestal {

constexpr int kMaxICalendarDepth = 16;
constexpr size_t kMaxICalendarLineBytes = 256 * 1024;
constexpr int kMaxICalendarAllComponents = 100000;  // of any kind, alarms and time zones too
constexpr int kMaxICalendarComponents = 20000;      // VEVENTs, VTODOs and VJOURNALs together
constexpr int kMaxICalendarTimeZones = 1000;
constexpr double kMaxTimeZoneChanges = 400000;  // all the time zones' changes together
// The last year whose zoned times the import converts, and so the last a zone is expanded to:
// libical keeps a zone's changes up to about 2582 and works them out afresh for every later
// time, which takes tens of milliseconds each.
constexpr int kLastZonedYear = 2500;

// Why the text is refused, in a sentence for the user; empty when it keeps every bound.
std::string checkICalendarBounds(std::string_view text);

}  // namespace kestal
