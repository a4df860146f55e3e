// The iCalendar import's report, as the main window shows it in its box and kestal-cli prints
// it: what came over, what was skipped and why, and the counts.
#pragma once

#include <string>

#include "core/date_format.h"
#include "import/icalendar_import.h"

namespace kestal {

// One line per imported event (its list line and any notes), one per skipped event with its
// summary and reason, and the counts last; lines end with '\n'.
std::string importReportText(const ICalendarImport& calendar, const DateFormat& format);

// "3 events imported, 1 skipped."
std::string importCountsText(const ICalendarImport& calendar);

}  // namespace kestal
