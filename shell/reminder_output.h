// The waiting events as a terminal shows them: for each entry in list order its four
// reminder lines without trailing blanks, then an empty line; after them, when the list was
// full, the line of listFullText(). kestal-cli's `agenda` and the boot start on a terminal
// both print them this way.
#pragma once

#include <string>

#include "core/date_format.h"
#include "core/tables.h"
#include "core/text_output.h"
#include "reminders/waiting_list.h"

namespace kestal {

// What a full list says of the reminders it has no room for: "500 of 1,575 reminders shown:
// the list is full". Empty when every occurrence found is shown.
std::string listFullText(const WaitingList& list);

void writeReminders(TextOutput& out, const WaitingList& list, const EventTable& events, const DateFormat& format);

}  // namespace kestal
