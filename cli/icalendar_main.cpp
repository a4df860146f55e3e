// kestal-icalendar: the program that runs kestal-cli's iCalendar import, the main window's read
// and the sync. kestal-cli hands it its whole command line (the global options included), so it
// answers as kestal-cli would.
#include <array>

#include "cli/icalendar_commands.h"
#include "cli/program.h"
#include "cli/sync_commands.h"

namespace kestal::cli {
namespace {

constexpr std::array kCommands{
    Command{"import", kImportIcsSynopsis, kImportIcsSummary, runImportIcs},
    Command{"read", kReadIcsSynopsis, kReadIcsSummary, runReadIcs},
    Command{"sync", kSyncSynopsis, kSyncSummary, runSync},
};

constexpr Program kProgram{"kestal-cli", "The iCalendar import and the sync of kestal-cli.\n", kCommands};

}  // namespace
}  // namespace kestal::cli

int main(int argc, char** argv) {
    return kestal::cli::runProgram(kestal::cli::kProgram, argc, argv);
}
