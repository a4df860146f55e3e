// What every kestal-cli command is given: the date format, the clock, the output streams, and
// the small helpers that make the commands answer alike (usage errors, load and save failures).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "core/dates.h"
#include "core/event_file.h"
#include "core/file_lock.h"
#include "core/report.h"
#include "core/tables.h"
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

struct Context {
    DateFormat format;
    const Clock& clock;
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
};

// Prints reports to standard error, one line each; an error's detail on a line of its own.
class StreamReporter final : public Reporter {
public:
    explicit StreamReporter(std::ostream& err) : m_err(err) {}
    void error(std::string_view message) override;
    void error(std::string_view message, std::string_view detail) override;

private:
    std::ostream& m_err;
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
    // True when an option lacked its value or arguments are left over.
    bool bad() const { return m_bad || !m_args.empty(); }

private:
    std::vector<std::string_view> m_args;
    bool m_bad = false;
};

// Prints the usage text of a command to standard error and returns kExitUsage.
int usageError(Context& context, std::string_view usage);

// Reads "YYYY-MM-DD", a date the calendar has, with a year from 0001 to 9999 (one the event
// file's 16-bit year field holds). std::nullopt for anything else: another form, a sign,
// year 0000, 30 February.
std::optional<Date> parseIsoDate(std::string_view text);

// Loads FILE for a command. On a negative result the load error, the file with the reason and
// "load result N" have gone to standard error; the database holds what was read. Bytes after
// the file's end are told there too. Commands that only read open the file read-only.
LoadDetails loadForCommand(Context& context, const std::string& path, EventDatabase& database,
                           OpenMode mode = OpenMode::ReadOnly);

// Takes the lock of the event file a command is to save (see core/file_lock.h) before it
// loads. False, with the file named on standard error, when another process held it for the
// whole wait; the command then ends with kExitBusy, changing nothing.
bool lockForCommand(Context& context, const std::string& path, FileLock& lock);

// For a command about to save the tables over the file they were loaded from: true when the
// load was whole. Otherwise it says on standard error that the file is left as it is.
bool loadedWhole(Context& context, const std::string& path, const LoadDetails& load);

// The saved-events file of a command that removes events (expire, boot). An event whose line
// cannot be written there is not lost: its line goes to standard error instead, and the error
// itself is shown once per run. The command ends with kExitSavedEventsFailed when failed().
class CommandSavedEvents final : public RemovedEventSink, private Reporter {
public:
    CommandSavedEvents(Context& context, const AppSettings& settings, const DateFormat& format);
    void eventRemoved(const EventRecord& event) override;
    bool failed() const { return m_failures > 0; }

private:
    void error(std::string_view message) override;

    Context& m_context;
    DateFormat m_format;
    SavedEventsFile m_file;
    std::string m_lastError;
    int m_failures = 0;
};

// Saves for a command; on failure prints the file and the reason and returns false.
bool saveForCommand(Context& context, const std::string& path, const EventDatabase& database, int version);

}  // namespace kestal::cli
