// The waiting events as a terminal shows them: for each entry in list order its four
// reminder lines without trailing blanks, then an empty line. kestal-cli's `agenda` and
// the boot start on a terminal both print them this way.
#pragma once

#include "core/date_format.h"
#include "core/tables.h"
#include "core/text_output.h"
#include "reminders/waiting_list.h"

namespace kestal {

void writeReminders(TextOutput& out, const WaitingList& list, const EventTable& events, const DateFormat& format);

}  // namespace kestal
