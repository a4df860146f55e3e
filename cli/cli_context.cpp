// Shared helpers of the kestal-cli commands; see cli_context.h.
#include "cli/cli_context.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "core/event_file.h"
#include "core/event_line.h"
#include "shell/profile.h"
#include "shell/settings.h"

namespace kestal::cli {

// Gives the commands one way to take their arguments apart, choose and load an event file, and
// report what went wrong. A command pulls its flags and options out of Arguments first and its
// positional values after them; whatever stays behind is what bad() and problem() complain about.
// databaseArgument then picks the file, lockForCommand holds it before a load that is to be saved,
// loadForCommand reads it, and saveForCommand or writtenForCommand tells of a failed write. The
// helpers that pick, lock, load or save a file print their refusals to context.err themselves, so
// the caller only chooses the exit status.
void StreamReporter::error(std::string_view message) {
    m_err << message << '\n';
}

void StreamReporter::error(std::string_view message, std::string_view detail) {
    m_err << message << '\n' << detail << '\n';
}

// Erases the first match only: of "--dry-run --dry-run" the second stays in the list, and bad()
// later counts it as left over.
bool Arguments::flag(std::string_view name) {
    for (auto it = m_args.begin(); it != m_args.end(); ++it) {
        if (*it == name) {
            m_args.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<std::string> Arguments::option(std::string_view name) {
    for (auto it = m_args.begin(); it != m_args.end(); ++it) {
        if (*it == name) {
            // The name came last, so there is no value to read. It is recorded before it is
            // erased, which lets problem() say "--date needs a value" although the list no longer
            // shows the name.
            if (it + 1 == m_args.end()) {
                m_missingValue = std::string(name);
                m_args.erase(it);
                return std::nullopt;
            }
            // Copied out before the erase, which invalidates the iterator. The next argument is
            // taken as the value whatever it looks like, even when it starts with "--".
            std::string value(*(it + 1));
            m_args.erase(it, it + 2);
            return value;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Arguments::positional() {
    // Only a leading "--" marks an option, so the value of an option not yet taken counts as
    // positional: from "--version 8 a.cal" this returns "8" unless option("--version") ran before.
    // positionalCount() and peek() go by the same test, so they too need the options gone.
    const auto it = std::find_if(m_args.begin(), m_args.end(), [](std::string_view a) { return !a.starts_with("--"); });
    if (it == m_args.end()) {
        return std::nullopt;
    }
    std::string value(*it);
    m_args.erase(it);
    return value;
}

std::optional<std::string_view> Arguments::peek() const {
    const auto it = std::find_if(m_args.begin(), m_args.end(), [](std::string_view a) { return !a.starts_with("--"); });
    return it == m_args.end() ? std::nullopt : std::optional<std::string_view>(*it);
}

size_t Arguments::positionalCount() const {
    size_t count = 0;
    for (const std::string_view arg : m_args) {
        count += arg.starts_with("--") ? 0 : 1;
    }
    return count;
}

std::string Arguments::problem() const {
    // Told before any leftover, since option() has already erased the name and the list alone
    // would not show this mistake.
    if (!m_missingValue.empty()) {
        return m_missingValue + " needs a value";
    }
    if (!m_args.empty()) {
        return (m_args.front().starts_with("--") ? "unknown option '" : "unexpected argument '") +
               std::string(m_args.front()) + "'";
    }
    return {};
}

int usageError(Context& context, std::string_view what) {
    context.err << context.program << ' ' << context.command << ": " << what << " (see '" << context.program << ' '
                << context.command << " --help')\n";
    return kExitUsage;
}

int usageError(Context& context, const Arguments& args, std::string_view missing) {
    // Bad arguments win over the missing one: for "convert --version" the message is "--version
    // needs a value", not that OUT is missing.
    return usageError(context, args.bad() ? args.problem() : std::string(missing));
}

std::optional<std::string> databaseArgument(Context& context, Arguments& args, size_t following) {
    // With `following` 1, "a.cal out.csv" counts 2 and a.cal is taken as the database. A lone
    // "out.csv" counts 1, is left in place for the caller, and the profile supplies the database.
    if (args.positionalCount() > following) {
        return args.positional();
    }
    const Profile profile(Profile::defaultPath());
    if (auto location = profileDataLocation(profile)) {
        return location;
    }
    // The returned status is dropped here; the callers turn std::nullopt into kExitUsage
    // themselves.
    usageError(context, "no FILE given, and the profile " + profile.path() + " names no Data Location");
    return std::nullopt;
}

std::optional<std::string> databaseToCheck(Context& context, const std::optional<std::string>& given) {
    Profile profile(Profile::defaultPath());
    const std::string howToName = "open one in Kestal, or run " + std::string(context.program) + " " +
                                  std::string(context.command) + " on --database FILE";
    if (!given) {
        const std::optional<std::string> named = profileDataLocation(profile);
        if (!named) {
            context.err << context.program << " " << context.command << ": no database to check: the profile "
                        << profile.path() << " names no Data Location; " << howToName << '\n';
            return std::nullopt;
        }
        // A file the profile names may have gone since it was written there, so it is tried as
        // well. This branch only reads the profile.
        if (const auto problem = eventFileUnopenable(*named)) {
            context.err << context.program << " " << context.command << ": the database the profile names, " << *named
                        << ", cannot be opened (" << *problem << "); " << howToName << '\n';
            return std::nullopt;
        }
        return named;
    }
    // Tried before the profile is touched, so a mistyped FILE leaves the Data Location as it was.
    if (const auto problem = eventFileUnopenable(*given)) {
        context.err << context.program << " " << context.command << ": cannot open " << *given << ": " << *problem
                    << '\n';
        return std::nullopt;
    }
    // The login reminder runs in another folder than this command.
    std::error_code error;
    // Joins a relative path to the current folder and folds "." and ".." by text alone, without
    // following links: in /home/a, "../b/x.cal" becomes "/home/b/x.cal".
    const std::string full = std::filesystem::absolute(*given, error).lexically_normal().string();
    // Measured after the path is made full, because the full form is what gets stored. A path of
    // exactly kDataLocationLimit bytes still passes.
    if (full.size() > kDataLocationLimit) {
        context.err << context.program << " " << context.command << ": " << kDataLocationTooLong << '\n';
        return std::nullopt;
    }
    if (const WriteResult written = writeDataLocation(profile, full); !written) {
        context.err << context.program << " " << context.command << ": cannot write the Data Location to "
                    << profile.path() << ": " << written.error << '\n';
        return std::nullopt;
    }
    return full;
}

std::optional<int> numberIn(const std::string& text, int low, int high) {
    int value = 0;
    // from_chars stops at the first character it cannot use, so comparing `end` with the end of
    // the text refuses "12x"; a number too large for int comes back in `ec`. A minus sign is read,
    // so "-3" is accepted when `low` allows it.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<Date> parseIsoDate(std::string_view text) {
    // The length is tested first: the two index reads here and the fixed offsets 0, 5 and 8 below
    // rely on there being ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0;
    // Digits only: from_chars alone would take "-001" as the year -1.
    const auto number = [&](size_t at, size_t length, int& value) {
        const char* first = text.data() + at;
        if (!std::all_of(first, first + length, [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        const auto [end, ec] = std::from_chars(first, first + length, value);
        return ec == std::errc() && end == first + length;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day) || year < 1) {
        return std::nullopt;
    }
    // Four digits give at most 9999 and two at most 99, so the narrowing loses nothing. Month and
    // day are not ranged before this: "2023-02-30" arrives as 30, 2, 2023 and isCalendarDate
    // refuses it.
    const Date date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
    return isCalendarDate(date) ? std::optional<Date>(date) : std::nullopt;
}

std::string notADate(std::string_view what, std::string_view text) {
    return std::string(what) + " takes a date YYYY-MM-DD, not '" + std::string(text) + "'";
}

std::optional<DatabaseAndArgument> databaseAndArgument(Context& context, Arguments& args, std::string_view name) {
    const std::string missing = std::string(name) + " is missing";
    if (args.positionalCount() == 0) {
        // Tested before databaseArgument, so that leaving everything out is told as a missing
        // argument and not as a profile without a Data Location.
        usageError(context, args, missing);
        return std::nullopt;
    }
    auto file = databaseArgument(context, args, 1);
    if (!file) {
        return std::nullopt;
    }
    auto argument = args.positional();
    // Leftovers can be judged only after both values are taken: of "a.cal b.csv c", the c remains
    // and is named as the unexpected argument.
    if (!argument || args.bad()) {
        usageError(context, args, missing);
        return std::nullopt;
    }
    return DatabaseAndArgument{std::move(*file), std::move(*argument)};
}

LoadDetails loadForCommand(Context& context, const std::string& path, EventDatabase& database, OpenMode mode) {
    StreamReporter reporter(context.err);
    LoadDetails load = loadEventFileDetailed(path, database, reporter, mode);
    // Only negative results are failures. The number is added after whatever the load has sent
    // through the reporter.
    if (load.result < 0) {
        context.err << "load result " << load.result << '\n';
    }
    return load;
}

bool nothingRead(int16_t loadResult) {
    // Narrower than a failed load: other negative results may leave events in the database that
    // are still worth showing or exporting.
    return loadResult == kLoadCannotOpen || loadResult == kLoadNewerVersion;
}

int loadStatus(int16_t loadResult) {
    return loadResult < 0 ? kExitLoadFailed : kExitOk;
}

std::optional<ExportSource> loadForExport(Context& context, Arguments& args, EventDatabase& database, int& endStatus) {
    auto named = databaseAndArgument(context, args, "OUT");
    if (!named) {
        endStatus = kExitUsage;
        return std::nullopt;
    }
    const LoadDetails load = loadForCommand(context, named->file, database);
    // Only a load that read nothing ends the export. After any other failed load the part that was
    // read goes on, and load.result travels in ExportSource so that the caller can still end with
    // a failure status.
    if (nothingRead(load.result)) {
        endStatus = kExitLoadFailed;
        return std::nullopt;
    }
    // Has to follow the load, which records the identity of the file it opened.
    if (!exportTargetDiffers(context, named->argument, load)) {
        endStatus = kExitSaveFailed;
        return std::nullopt;
    }
    return ExportSource{std::move(named->argument), load.result};
}

bool lockForCommand(Context& context, const std::string& path, FileLock& lock) {
    // Assigned to the caller's object, so the lock outlasts this function and can cover the
    // caller's load and save.
    lock = FileLock::forDatabase(path, kDatabaseLockWait);
    if (lock.busy()) {
        context.err << context.program << ": " << lock.busyText(path) << '\n';
        return false;
    }
    // A lock file that cannot be made (a read-only folder) cannot guard a save that could not
    // happen there either: the command goes on and its save says why it failed.
    return true;
}

bool loadedWhole(Context& context, const std::string& path, const LoadDetails& load) {
    if (load.whole()) {
        return true;
    }
    context.err << context.program << ": " << path << " did not load whole, so it is not saved over\n";
    return false;
}

bool exportTargetDiffers(Context& context, const std::string& out, const LoadDetails& load) {
    // Compares the identity recorded by the load with that of `out` as it is now; the path strings
    // themselves are not compared.
    if (!load.identity.sameFile(fileIdentity(out))) {
        return true;
    }
    context.err << context.program << ": cannot write " << out << ": it is the event file being exported\n";
    return false;
}

bool writtenForCommand(Context& context, const std::string& path, const WriteResult& result) {
    if (!result) {
        context.err << context.program << ": cannot write " << path << ": " << result.error << '\n';
    }
    return result.ok;
}

bool saveForCommand(Context& context, const std::string& path, const EventDatabase& database, int version) {
    const WriteResult result = saveDatabase(path, database, version);
    if (!result) {
        context.err << context.program << ": cannot save " << path << ": " << result.error << '\n';
    }
    return result.ok;
}

}  // namespace kestal::cli
