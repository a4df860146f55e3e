// kestal-cli autostart: the login reminder switched on and off without editing files by hand.
//
//   kestal-cli autostart on [--database FILE]
//                                 writes $XDG_CONFIG_HOME/autostart/kestal.desktop, which the
//                                 desktop runs at login: `kestal /B` with the kestal program
//                                 installed beside this kestal-cli (or found on PATH). The boot
//                                 start checks the profile's Data Location: FILE becomes it;
//                                 without FILE the profile must name one that can be opened
//   kestal-cli autostart off      removes it; where the system's autostart folder holds a Kestal
//                                 entry too, writes one that hides it (Hidden=true), as the
//                                 desktop's autostart rules provide
//   kestal-cli autostart status   prints "on" with the command the desktop will run and the
//                                 database it will check, or "off"
//
// The entry is the program's own autostart entry (share/kestal/kestal-autostart.desktop, beside
// kestal-cli in the build tree) with its Exec line naming the program by its full path. Status 0;
// 1 when there is no database to check, the kestal program cannot be found, or the entry cannot
// be written or removed.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/autostart_entry.h"
#include "cli/commands.h"
#include "cli/installed_program.h"
#include "core/atomic_file.h"
#include "shell/profile.h"
#include "shell/settings.h"

namespace kestal::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryName = "kestal.desktop";

fs::path userEntry() {
    return fs::path(configHome()) / "autostart" / kEntryName;
}

// The system's autostart folders, from $XDG_CONFIG_DIRS (default /etc/xdg).
std::vector<fs::path> systemEntries() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = dirs && dirs[0] ? dirs : "/etc/xdg";
    std::vector<fs::path> entries;
    for (const std::string_view dir : folders(list)) {
        entries.push_back(fs::path(dir) / "autostart" / kEntryName);
    }
    return entries;
}

// The value of a key in an entry's text, or nothing.
std::optional<std::string> entryValue(const std::string& text, std::string_view key) {
    std::optional<std::string> value;
    forEachLine(text, [&](std::string_view line) {
        if (!value && line.starts_with(key) && line.size() > key.size() && line[key.size()] == '=') {
            value = std::string(line.substr(key.size() + 1));
        }
    });
    return value;
}

// The database line of "on" and "status": the file the boot start will check, and what is
// wrong with it.
void tellDatabase(Context& context) {
    const std::optional<std::string> named = profileDataLocation(Profile(Profile::defaultPath()));
    if (!named) {
        context.out << "database: none, the profile names no Data Location: the login reminder checks nothing; open "
                       "one in Kestal, or run "
                    << context.program << " autostart on --database FILE\n";
    } else if (const auto problem = eventFileUnopenable(*named)) {
        context.out << "database: " << *named << ", which cannot be opened (" << *problem << ")\n";
    } else {
        context.out << "database: " << *named << '\n';
    }
}

int switchOn(Context& context, const std::optional<std::string>& database) {
    const std::optional<fs::path> program = findProgram();
    if (!program) {
        context.err << "cannot find the kestal program beside kestal-cli or on PATH\n";
        return kExitNotFound;
    }
    const std::string templateFile = autostartTemplateFile();
    std::string templateText;
    if (!readWholeFile(templateFile, templateText)) {
        context.err << "cannot read the program's autostart entry " << templateFile << '\n';
        return kExitNotFound;
    }
    const std::optional<std::string> text = autostartEntry(templateText, program->string());
    if (!text) {
        context.err << "the path of the kestal program cannot be written into a desktop entry: " << program->string()
                    << '\n';
        return kExitNotFound;
    }
    if (!databaseToCheck(context, database) || !writeUserFile(context, userEntry(), *text)) {
        return kExitNotFound;
    }
    context.out << "on: " << userEntry().string() << " runs " << *entryValue(*text, "Exec") << " at login\n";
    tellDatabase(context);
    return kExitOk;
}

int switchOff(Context& context) {
    const fs::path entry = userEntry();
    bool systemWide = false;
    for (const fs::path& path : systemEntries()) {
        std::error_code error;
        systemWide = systemWide || fs::exists(path, error);
    }
    if (systemWide) {
        // The user's entry of the same name takes the system's place; hidden, it runs nothing.
        if (!writeUserFile(context, entry, hiddenAutostartEntry())) {
            return kExitNotFound;
        }
    } else {
        std::error_code error;
        fs::remove(entry, error);
        if (error) {
            context.err << "cannot remove " << entry.string() << ": " << error.message() << '\n';
            return kExitNotFound;
        }
    }
    context.out << "off\n";
    return kExitOk;
}

int showStatus(Context& context) {
    // The user's entry stands in for a system one of the same name.
    std::vector<fs::path> places{userEntry()};
    const std::vector<fs::path> system = systemEntries();
    places.insert(places.end(), system.begin(), system.end());
    for (const fs::path& path : places) {
        std::string text;
        if (!readWholeFile(path.string(), text)) {
            continue;
        }
        const std::optional<std::string> exec = entryValue(text, "Exec");
        if (entryValue(text, "Hidden") == "true" || !exec) {
            break;
        }
        context.out << "on: " << path.string() << " runs " << *exec << " at login\n";
        tellDatabase(context);
        return kExitOk;
    }
    context.out << "off\n";
    return kExitOk;
}

}  // namespace

int runAutostart(Context& context, Arguments& args) {
    return runSwitch(context, args,
                     {[&context](const std::optional<std::string>& database) { return switchOn(context, database); },
                      [&context] { return switchOff(context); }, [&context] { return showStatus(context); }});
}

}  // namespace kestal::cli
