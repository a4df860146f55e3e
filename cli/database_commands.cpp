// The commands that show, convert and create whole databases: list, info, convert, sample.
#include <charconv>
#include <memory>
#include <utility>

#include "cli/commands.h"
#include "core/codepage.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/sample_database.h"

namespace kestal::cli {
namespace {

// What a version-8 file could not take, on standard error; the conversion itself goes through.
void reportDosVersionLoss(Context& context, const DosVersionLoss& loss) {
    // Each count is paired with its wording, and the loop skips zeros: a loss of 2 programs and
    // nothing else prints one line, and a conversion that lost nothing prints none.
    const std::pair<int, std::string_view> parts[] = {
        {loss.programs, "scheduled program(s)"},
        {loss.endTimes, "end time(s) of events"},
        {loss.recurIntervals, "day interval(s) of recurring events"},
        {loss.customTypes, "custom type name(s) of events"},
    };
    for (const auto& [count, what] : parts) {
        if (count > 0) {
            context.err << context.program << ": version 8 cannot hold " << count << ' ' << what
                        << "; they were left out\n";
        }
    }
}

}  // namespace

int runList(Context& context, Arguments& args) {
    const auto file = databaseArgument(context, args);
    if (!file) {
        return kExitUsage;
    }
    // databaseArgument takes one positional at most, so a second one or an unknown option is still
    // in the list and is refused before any file is opened.
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    auto database = newZeroedTable<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database).result;
    std::string text;
    // The slots below eventCount are the ones in use. After a load that failed partway this still
    // lists what was read, and loadStatus below turns the result into kExitLoadFailed.
    for (int i = 0; i < database->events.eventCount; ++i) {
        text += listLine(database->events.slots[static_cast<size_t>(i)], context.format);
        text += '\n';
    }
    context.out << text;
    return loadStatus(result);
}

int runInfo(Context& context, Arguments& args) {
    const auto file = databaseArgument(context, args);
    if (!file) {
        return kExitUsage;
    }
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    auto database = newZeroedTable<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database).result;
    // The blanks are dropped from the field's own text before it is converted to UTF-8.
    const auto shown = [](const auto& field) { return toUtf8(dropTrailingBlanks(readField(field))); };
    context.out << "Description: " << shown(database->info.description) << '\n'
                << "Owner: " << shown(database->info.owner) << '\n'
                << "Events: " << database->events.eventCount << '\n'
                << "Programs: " << database->programs.programCount << '\n';
    return loadStatus(result);
}

int runConvert(Context& context, Arguments& args) {
    // Taken before the positionals, or the 8 of "--version 8 a.cal b.cal" would be mistaken for
    // the database.
    const auto version = args.option("--version");
    const auto named = databaseAndArgument(context, args, "OUT");
    if (!named) {
        return kExitUsage;
    }
    const std::string& file = named->file;
    const std::string& out = named->argument;
    // Reached only when --version was not given at all: a name without its value has already made
    // databaseAndArgument refuse the arguments as bad.
    if (!version) {
        return usageError(context, "--version 8 or --version 10 is missing");
    }
    if (*version != "8" && *version != "10") {
        return usageError(context, "--version takes 8 or 10, not '" + *version + "'");
    }
    FileLock lock;
    // The lock is for OUT, the file that gets written, and is taken before the load. When OUT is
    // also the input, no other holder of the lock can save between the read and the write.
    if (!lockForCommand(context, out, lock)) {
        return kExitBusy;
    }
    auto database = newZeroedTable<EventDatabase>();
    const LoadDetails load = loadForCommand(context, file, *database, OpenMode::ReadWrite);
    // A file that could not be opened or is of a newer version holds nothing worth writing.
    if (nothingRead(load.result)) {
        return kExitLoadFailed;
    }
    // What a damaged file held may still be written to another file, never over itself: that
    // would throw away what could not be read.
    if (load.identity.sameFile(fileIdentity(out)) && !loadedWhole(context, file, load)) {
        return kExitLoadFailed;
    }
    const bool dos = *version == "8";
    if (!saveForCommand(context, out, *database, dos ? kDosFileVersion : kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    // Told only after the save succeeded. saveForCommand takes the database as const, so the parts
    // version 8 cannot hold are still there to be counted.
    if (dos) {
        reportDosVersionLoss(context, dosVersionLoss(*database));
    }
    return loadStatus(load.result);
}

int runSample(Context& context, Arguments& args) {
    const auto count = args.option("--events");
    const auto out = args.positional();
    int events = 20;
    if (count) {
        // "12x" fails the end test, a number too large for int fails through `ec`, and "-1" parses
        // but fails the range; 0 is allowed and asks for no events. Without --events the 20 above
        // stands.
        const auto [end, ec] = std::from_chars(count->data(), count->data() + count->size(), events);
        if (ec != std::errc() || end != count->data() + count->size() || events < 0 || events > kMaxEvents) {
            return usageError(
                context, "--events takes a number from 0 to " + std::to_string(kMaxEvents) + ", not '" + *count + "'");
        }
    }
    // "--events" without a value leaves `count` empty and gets past the test above with 20 events;
    // bad() catches it here, before the lock or the save.
    if (!out || args.bad()) {
        return usageError(context, args, "OUT is missing");
    }
    FileLock lock;
    if (!lockForCommand(context, *out, lock)) {
        return kExitBusy;
    }
    auto database = newZeroedTable<EventDatabase>();
    // Nothing is loaded from OUT first, so the sample is not merged with events already there. The
    // day comes from the context's clock.
    makeSampleDatabase(*database, events, context.clock.today());
    return saveForCommand(context, *out, *database, kCurrentFileVersion) ? kExitOk : kExitSaveFailed;
}

}  // namespace kestal::cli
