// Whether an iCalendar text certainly holds nothing the import reads, told without a parser: a
// calendar of its own properties and time zones only (an empty calendar, or one a program wrote
// with its zones but no events). kestal-cli, which has no iCalendar library, answers the import
// of such a file itself, and runs the import's helper for every other one.
//
// The look is strict, so that what it passes is what the parser reads as an empty calendar: the
// first line is BEGIN:VCALENDAR; the components are VTIMEZONE inside the calendar and STANDARD
// and DAYLIGHT inside a zone, each ended by its own END; names of components are upper case,
// each BEGIN and END line whole on one line; every other line is a property, a name of letters,
// digits and '-' and then its parameters and ':' on its first line (its value may be folded);
// nothing but one line break follows END:VCALENDAR; lines end in LF or CR LF, with no other CR.
// Anything else, an event first of all, is left to the parser.
//
//   holdsNothingToImport("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n") == true
//   holdsNothingToImport("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n...")              == false
#pragma once

#include <string_view>

namespace kestal {

bool holdsNothingToImport(std::string_view text);

// Whether a text that begins with `start` may still hold nothing to import: false when its
// first lines already show something the look does not pass (an event first of all), so that
// the rest need not be read.
bool mayHoldNothingToImport(std::string_view start);

}  // namespace kestal
