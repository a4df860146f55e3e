// The commands that show, convert and create whole databases: list, info, convert, sample.
#include <charconv>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "core/codepage.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/sample_database.h"

namespace kestal::cli {
namespace {

constexpr std::string_view kListUsage = "list FILE";
constexpr std::string_view kInfoUsage = "info FILE";
constexpr std::string_view kConvertUsage = "convert FILE OUT --version 8|10";
constexpr std::string_view kSampleUsage = "sample OUT [--events N]";

// The exit status of a command that has shown what a load read.
int loadStatus(int16_t result) { return result < 0 ? kExitLoadFailed : kExitOk; }

}  // namespace

int runList(Context& context, Arguments& args) {
    const auto file = args.positional();
    if (!file || args.bad()) {
        return usageError(context, kListUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database);
    std::string text;
    for (int i = 0; i < database->events.eventCount; ++i) {
        text += listLine(database->events.slots[static_cast<size_t>(i)], context.format);
        text += '\n';
    }
    context.out << text;
    return loadStatus(result);
}

int runInfo(Context& context, Arguments& args) {
    const auto file = args.positional();
    if (!file || args.bad()) {
        return usageError(context, kInfoUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database);
    const auto shown = [](const auto& field) { return toUtf8(dropTrailingBlanks(readField(field))); };
    context.out << "Description: " << shown(database->info.description) << '\n'
                << "Owner: " << shown(database->info.owner) << '\n'
                << "Events: " << database->events.eventCount << '\n'
                << "Programs: " << database->programs.programCount << '\n';
    return loadStatus(result);
}

int runConvert(Context& context, Arguments& args) {
    const auto version = args.option("--version");
    const auto file = args.positional();
    const auto out = args.positional();
    if (!file || !out || !version || (*version != "8" && *version != "10") || args.bad()) {
        return usageError(context, kConvertUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database);
    // A file that could not be opened or is of a newer version holds nothing worth writing.
    if (result == kLoadCannotOpen || result == kLoadNewerVersion) {
        return kExitLoadFailed;
    }
    if (!saveForCommand(context, *out, *database, *version == "8" ? kDosFileVersion : kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    return loadStatus(result);
}

int runSample(Context& context, Arguments& args) {
    const auto count = args.option("--events");
    const auto out = args.positional();
    int events = 20;
    if (count) {
        const auto [end, ec] = std::from_chars(count->data(), count->data() + count->size(), events);
        if (ec != std::errc() || end != count->data() + count->size() || events < 0 || events > kMaxEvents) {
            return usageError(context, kSampleUsage);
        }
    }
    if (!out || args.bad()) {
        return usageError(context, kSampleUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    makeSampleDatabase(*database, events, context.clock.today());
    return saveForCommand(context, *out, *database, kCurrentFileVersion) ? kExitOk : kExitSaveFailed;
}

}  // namespace kestal::cli
