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
#include "core/report.h"
#include "core/tables.h"

namespace kestal::cli {

// Exit statuses shared by all commands.
constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitLoadFailed = 3;
constexpr int kExitSaveFailed = 4;

struct Context {
    DateFormat format;
    const Clock& clock;
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
};

// Prints reports to standard error, one line each.
class StreamReporter final : public Reporter {
public:
    explicit StreamReporter(std::ostream& err) : m_err(err) {}
    void error(std::string_view message) override;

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

// Loads FILE for a command. On a negative result the load error and "load result N" have gone
// to standard error; the database holds what was read.
int16_t loadForCommand(Context& context, const std::string& path, EventDatabase& database);

// Saves for a command; on failure prints the file and the reason and returns false.
bool saveForCommand(Context& context, const std::string& path, const EventDatabase& database, int version);

}  // namespace kestal::cli
