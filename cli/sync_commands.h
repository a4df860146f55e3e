// kestal-cli sync: the database and a calendar folder made the same (sync/merge.h). kestal-cli
// itself tells quickly whether there is anything to do, which is the usual case, without
// libical; when there is, it hands the command to the iCalendar helper program, whose mapping
// between records and files needs libical (see icalendar_commands.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_context.h"

namespace kestal::cli {

constexpr std::string_view kSyncSynopsis = "sync [FILE] [FOLDER] [--force-delete]";
constexpr std::string_view kSyncSummary =
    "Merges the events both ways with a calendar folder (one .ics per event) that vdirsyncer carries.";

struct SyncArguments {
    std::string file;    // the database
    std::string folder;  // absolute
    bool forceDelete = false;
};

// [FILE] [FOLDER]: with two, both; with one, FILE when it ends in ".CAL" or is a file, else
// FOLDER; the missing ones from the profile's "Data Location" and "Calendar Folder". std::nullopt
// after a usage error.
std::optional<SyncArguments> syncArguments(Context& context, Arguments& args);

// "1 event", "20 events".
std::string syncedEventsText(int count);

// The quick look of kestal-cli: 0 when the database and the folder are in sync, else
// kExitHandOver, so that the helper program merges.
int runSyncCheck(Context& context, Arguments& args);

// The whole sync, in the helper program: 0 when all is in sync, 1 when something could not be
// carried (listed on standard error), 3, 4, 5 and 6 as the other commands.
int runSync(Context& context, Arguments& args);

}  // namespace kestal::cli
