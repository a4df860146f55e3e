// The waiting events as the terminal shows them: for each entry in list order its four
// reminder lines without trailing blanks, then an empty line. `agenda` and `boot` both print
// them this way.
#pragma once

#include "cli/text_output.h"
#include "core/date_format.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal::cli {

void writeReminders(TextOutput& out, const WaitingList& list, const EventTable& events, const DateFormat& format);

}  // namespace kestal::cli
