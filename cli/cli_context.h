// What every kestal-cli command is given: the date format, the clock, the output streams, and
// the small helpers that make the commands answer alike (usage errors, load and save failures).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/event_file.h"
#include "core/file_lock.h"
#include "core/report.h"
#include "core/tables.h"
#include "core/text_output.h"
#include "reminders/saved_events.h"
#include "shell/app_state.h"

namespace kestal::cli {

// Exit statuses shared by all commands.
constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLoadFailed = 3;
constexpr int kExitSaveFailed = 4;
constexpr int kExitBusy = 5;               // another Kestal process held the file; nothing changed
constexpr int kExitSavedEventsFailed = 6;  // removed events could not be kept in the saved-events file
constexpr int kExitMissingPart = 7;        // a helper program (iCalendar, alerts) is not installed or cannot start
// Not an exit status: what a command's run answers when the other program is to run it after all.
constexpr int kExitHandOver = -1;

struct Context {
    DateFormat format;
    const Clock& clock;
    TextOutput& out;
    TextOutput& err;
    bool outIsTerminal = false;
    std::string_view program = "kestal-cli";  // names the program in messages
    std::string_view command = {};            // the command that runs, for its usage errors
};

// Prints reports to standard error, one line each; an error's detail on a line of its own.
class StreamReporter final : public Reporter {
public:
    explicit StreamReporter(TextOutput& err) : m_err(err) {}
    void error(std::string_view message) override;
    void error(std::string_view message, std::string_view detail) override;

private:
    TextOutput& m_err;
};

// The arguments of one command, taken from the front: positional values and "--name value"
// options in any order.
class Arguments {
public:
    explicit Arguments(std::vector<std::string_view> args) : m_args(std::move(args)) {}

    // Removes "--name" and returns true when it was given.
    bool flag(std::string_view name);
    // Removes "--name VALUE" and returns VALUE; std::nullopt when absent. A name without its
    // value marks the arguments as bad.
    std::optional<std::string> option(std::string_view name);
    // Removes and returns the next positional argument.
    std::optional<std::string> positional();
    // The next positional argument, left in place.
    std::optional<std::string_view> peek() const;
    // The number of positional arguments left.
    size_t positionalCount() const;
    // True when an option lacked its value or arguments are left over.
    bool bad() const { return !m_missingValue.empty() || !m_args.empty(); }
    // What bad() found, in a few words: "--date needs a value", "unexpected argument 'x'".
    std::string problem() const;

private:
    std::vector<std::string_view> m_args;
    std::string m_missingValue;  // the option that lacked its value
};

// Prints one line to standard error, what was wrong with the command's arguments and where
// its usage is shown, and returns kExitUsage.
int usageError(Context& context, std::string_view what);

// usageError for arguments that are bad() or, when they are not, lack `missing`.
int usageError(Context& context, const Arguments& args, std::string_view missing);

// The database a command works on: its first positional argument when `following` more come
// after it, else the file that the profile's "Data Location" names. std::nullopt, with a usage
// error printed, when FILE is left out and the profile names none.
std::optional<std::string> databaseArgument(Context& context, Arguments& args, size_t following = 0);

// The database that the login reminder (autostart) and the daily check (reminders) are to
// check, for their "on": `given`, the FILE of "--database FILE", written in full to the
// profile's "Data Location"; without it the file the profile names. std::nullopt, with the
// reason and how to name one on standard error, when the profile names none, when the file
// cannot be opened, or when the profile cannot be written: the command then ends with
// kExitNotFound and switches nothing on.
std::optional<std::string> databaseToCheck(Context& context, const std::optional<std::string>& given);

// "[FILE] NAME": the database (databaseArgument) and the one positional argument after it. A
// usage error is printed, and std::nullopt returned, when NAME or the database is missing or
// other arguments are left over; options are to be taken before.
struct DatabaseAndArgument {
    std::string file;
    std::string argument;
};
std::optional<DatabaseAndArgument> databaseAndArgument(Context& context, Arguments& args, std::string_view name);

// A whole decimal number within [low, high]; std::nullopt for anything else ("12x", "", "+1").
std::optional<int> numberIn(const std::string& text, int low, int high);

// Reads "YYYY-MM-DD", a date the calendar has, with a year from 0001 to 9999 (one the event
// file's 16-bit year field holds). std::nullopt for anything else: another form, a sign,
// year 0000, 30 February.
std::optional<Date> parseIsoDate(std::string_view text);
// The usage error's words for a date that parseIsoDate refused: "--date takes a date YYYY-MM-DD, not 'x'".
std::string notADate(std::string_view what, std::string_view text);

// Loads FILE for a command. On a negative result the load error, the file with the reason and
// "load result N" have gone to standard error; the database holds what was read. Bytes after
// the file's end are told there too. Commands that only read open the file read-only.
LoadDetails loadForCommand(Context& context, const std::string& path, EventDatabase& database,
                           OpenMode mode = OpenMode::ReadOnly);

// A load after which there is nothing to show or write: the file could not be opened, or it is
// of a newer version.
bool nothingRead(int16_t loadResult);
// The exit status of a command that has shown what a load read: kExitLoadFailed after a load
// that failed (what was read has been shown all the same), else kExitOk.
int loadStatus(int16_t loadResult);

// The start of every export, "[FILE] OUT": the database loaded read-only into `database`, and
// OUT, which must not be that database. std::nullopt when the command is to end, with
// `endStatus` the status to end with (usage, nothing read, or OUT refused).
struct ExportSource {
    std::string out;
    int16_t loadResult = 0;
};
std::optional<ExportSource> loadForExport(Context& context, Arguments& args, EventDatabase& database, int& endStatus);

// Takes the lock of the event file a command is to save (see core/file_lock.h) before it
// loads. False, with the file named on standard error, when another process held it for the
// whole wait; the command then ends with kExitBusy, changing nothing.
bool lockForCommand(Context& context, const std::string& path, FileLock& lock);

// For a command about to save the tables over the file they were loaded from: true when the
// load was whole. Otherwise it says on standard error that the file is left as it is.
bool loadedWhole(Context& context, const std::string& path, const LoadDetails& load);

// For an export about to write `out`: true when `out` is not the event file that `load` read.
// Otherwise it says so on standard error, and the export writes nothing.
bool exportTargetDiffers(Context& context, const std::string& out, const LoadDetails& load);

// Tells of a failed write of an export to `path`: the file and the reason. Returns result.ok.
bool writtenForCommand(Context& context, const std::string& path, const WriteResult& result);

// Saves for a command; on failure prints the file and the reason and returns false.
bool saveForCommand(Context& context, const std::string& path, const EventDatabase& database, int version);

}  // namespace kestal::cli
