// What the iCalendar helper program read from a calendar file, as bytes on a pipe: the helper
// parses the outside file (on libical, bounded, in a process of its own that may crash or be
// ended), and the main window takes the events from its output, so that no calendar file can
// bring down or freeze the window. The form is a list of fields, each a tag byte, the length in
// decimal, ':', that many bytes and '\n'; an event's record is its 174 bytes as the event file
// holds them:
//
//   "kestal-import 1\n"  then per event  i174:<record>\n s5:Party\n n21:first occurrence only\n f0:\n
//   per skipped one  k4:Milk\n r23:it is a to-do, not an event\n  or, for the whole file, e..:<why>\n
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "import/icalendar_import.h"

namespace kestal {

std::string encodeImportTransfer(const ICalendarImport& calendar);

// std::nullopt when the bytes are not a whole transfer (cut short, a field out of place).
std::optional<ICalendarImport> decodeImportTransfer(std::string_view bytes);

}  // namespace kestal
