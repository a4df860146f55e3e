// kestal-cli autostart: the entry it writes (the Exec line quoted as desktop entries require),
// switching on, off and asking, with a system-wide entry to hide, and the real kestal-cli naming
// the kestal program built beside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/autostart_entry.h"
#include "cli/commands.h"
#include "core/atomic_file.h"
#include "shell/settings.h"
#include "tests/support/temp_dir.h"

namespace kestal::cli {
namespace {

// Checks how login start is switched on and off, from the text of the desktop entry up to the
// built program. The first test feeds program paths to the entry builder alone. The fixture tests
// run the command in-process against a temporary folder that stands in for the user's and the
// system's configuration, with a fake program on PATH, and read the results from the captured
// output, the entry file and the profile. The last test, compiled only when the build names the
// program's path, starts the real kestal-cli in the same surroundings.
std::string execLine(const std::string& entry) {
    std::string exec;
    forEachLine(entry, [&](std::string_view line) {
        if (line.starts_with("Exec=")) {
            exec = line;
        }
    });
    return exec;
}

// The program's own entry, which the build keeps beside the test as beside kestal-cli.
std::string programEntry() {
    std::string text;
    EXPECT_TRUE(readWholeFile(autostartTemplateFile(), text)) << autostartTemplateFile();
    return text;
}

TEST(AutostartEntry, ExecNamesTheProgramAsOneArgument) {
    struct Case {
        const char* program;
        std::optional<std::string> exec;
    };
    // Two layers of escaping meet here. Inside a quoted argument a double quote, a dollar sign and
    // a backslash each get a backslash in front, and the entry's string format then doubles every
    // backslash: $ becomes \$ and then \\$, and a single backslash ends as four. A percent sign is
    // doubled because a lone one starts a field code, but it needs no quotes. For a newline no
    // entry is made at all.
    const Case cases[] = {
        {"/usr/bin/kestal", "Exec=/usr/bin/kestal /B"},
        {"/opt/my apps/kestal", R"(Exec="/opt/my apps/kestal" /B)"},
        {"/opt/100%/kestal", "Exec=/opt/100%%/kestal /B"},
        {"/opt/a\"b$c/kestal", R"(Exec="/opt/a\\"b\\$c/kestal" /B)"},
        {"/opt/back\\slash/kestal", R"(Exec="/opt/back\\\\slash/kestal" /B)"},
        {"/opt/line\nbreak/kestal", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const std::optional<std::string> entry = autostartEntry(programEntry(), c.program);
        // Must stop the test on a mismatch: c.exec is dereferenced below on the strength of entry
        // alone.
        ASSERT_EQ(entry.has_value(), c.exec.has_value());
        if (entry) {
            EXPECT_EQ(execLine(*entry), *c.exec);
            EXPECT_TRUE(entry->starts_with("[Desktop Entry]\n"));
            EXPECT_NE(entry->find("\nName=Kestal Reminders\n"), std::string::npos);
        }
    }
}

class Autostart : public testing::Test {
protected:
    void SetUp() override {
        // Both configuration roots point into the temporary folder, so a real autostart entry of
        // the user or the machine cannot change a result.
        saved("XDG_CONFIG_HOME", dir.file("config"));
        saved("XDG_CONFIG_DIRS", dir.file("system"));
        // The test program has no kestal beside it: the one on PATH is found, in a folder with a blank.
        const std::string bin = dir.file("my bin");
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/kestal") << "#!/bin/sh\n";
        // ofstream creates the file without execute permission, so it is added to make the script
        // a program.
        std::filesystem::permissions(bin + "/kestal", std::filesystem::perms::owner_all);
        saved("PATH", bin + ":/usr/bin:/bin");
        // The database the login reminder checks.
        std::ofstream(dir.file("events.CAL")) << "U";
        profile.writeString(kProfileApplication, kDataLocationKey, dir.file("events.CAL"));
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }
    void saved(const std::string& name, const std::string& value) {
        // The pointer from getenv may go stale once setenv changes the variable, so the old value
        // is copied first; std::nullopt keeps unset apart from empty.
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    int run(std::vector<std::string_view> args) {
        // Cleared on each run, so a test compares what one command printed, not a growing text.
        out.str("");
        err.str("");
        Arguments arguments(std::move(args));
        return runAutostart(context, arguments);
    }
    int run(std::string_view what) { return run(std::vector<std::string_view>{what}); }
    std::string entryText() {
        std::string text;
        readWholeFile(dir.file("config/autostart/kestal.desktop"), text);
        return text;
    }

    // The order of the members matters: profile takes its path from dir, and context is built on
    // clock, out and err, so these must come first. Declared first, dir is also destroyed last.
    test::TempDir dir;
    Profile profile{dir.file("config/kestal/kestal.ini")};
    FixedClock clock{Date{22, 12, 2026}};
    TextOutput out, err;
    Context context{DateFormat{}, clock, out, err, false, "kestal-cli", "autostart"};
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(Autostart, OnStatusOffStatus) {
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_EQ(out.str(), "off\n");

    EXPECT_EQ(run("on"), kExitOk);
    const std::string exec = "Exec=\"" + dir.file("my bin") + "/kestal\" /B";
    EXPECT_EQ(execLine(entryText()), exec);
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_EQ(out.str(), "on: " + dir.file("config/autostart/kestal.desktop") + " runs " + exec.substr(5) +
                             " at login\ndatabase: " + dir.file("events.CAL") + "\n");

    EXPECT_EQ(run("off"), kExitOk);
    EXPECT_FALSE(std::filesystem::exists(dir.file("config/autostart/kestal.desktop")));
    EXPECT_EQ(run("off"), kExitOk);  // already off
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_EQ(out.str(), "off\n");
}

TEST_F(Autostart, OffHidesASystemWideEntry) {
    std::filesystem::create_directories(dir.file("system/autostart"));
    std::ofstream(dir.file("system/autostart/kestal.desktop")) << "[Desktop Entry]\nExec=kestal /B\n";
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_EQ(out.str(), "on: " + dir.file("system/autostart/kestal.desktop") +
                             " runs kestal /B at login\ndatabase: " + dir.file("events.CAL") + "\n");
    // The system-wide file stays as it is; off writes an entry of the same name with Hidden=true
    // into the user's folder, which takes precedence over the system's. Just deleting the user's
    // entry would leave the system's one in force.
    EXPECT_EQ(run("off"), kExitOk);
    EXPECT_NE(entryText().find("\nHidden=true\n"), std::string::npos);
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_EQ(out.str(), "off\n");
    EXPECT_EQ(run("on"), kExitOk);  // the user's own entry takes the hidden one's place
    EXPECT_EQ(entryText().find("Hidden"), std::string::npos);
}

TEST_F(Autostart, RefusesWhatItCannotDo) {
    EXPECT_EQ(run("maybe"), kExitUsage);
    saved("PATH", "/nonexistent");
    EXPECT_EQ(run("on"), kExitNotFound);
    EXPECT_NE(err.str().find("cannot find the kestal program"), std::string::npos);
    // The program is looked for before anything is written: not even the autostart folder is made.
    EXPECT_FALSE(std::filesystem::exists(dir.file("config/autostart")));
}

TEST_F(Autostart, OnNeedsADatabaseToCheckAndTakesOneGiven) {
    struct Case {
        std::string_view name;
        std::optional<std::string> profileNames;  // std::nullopt: the key is left out
        std::vector<std::string_view> args;
        int status;
        std::string said;                         // a part of what was printed
        std::optional<std::string> dataLocation;  // the profile's afterwards
    };
    const std::string events = dir.file("events.CAL");
    const std::string gone = dir.file("gone.CAL");
    const Case cases[] = {
        {"the profile names none",
         std::nullopt,
         {"on"},
         kExitNotFound,
         "names no Data Location; open one in Kestal, or run kestal-cli autostart on --database FILE",
         std::nullopt},
        {"an empty Data Location", "", {"on"}, kExitNotFound, "names no Data Location", ""},
        {"the file it names is gone",
         gone,
         {"on"},
         kExitNotFound,
         "the database the profile names, " + gone + ", cannot be opened (No such file or directory)",
         gone},
        {"a given file that is missing",
         std::nullopt,
         {"on", "--database", "gone.CAL"},
         kExitNotFound,
         "cannot open gone.CAL: No such file or directory",
         std::nullopt},
        {"a given folder",
         std::nullopt,
         {"on", "--database", "."},
         kExitNotFound,
         "it is not a regular file",
         std::nullopt},
        {"a given file, in full",
         gone,
         {"on", "--database", "./sub/../events.CAL"},
         kExitOk,
         "database: " + events,
         events},
        {"--database without on",
         std::nullopt,
         {"status", "--database", "events.CAL"},
         kExitUsage,
         "--database goes with on only",
         std::nullopt},
        {"--database without its file", std::nullopt, {"on", "--database"}, kExitUsage, "--database", std::nullopt},
    };
    // Some cases give relative names, which count from the current folder; sub has to exist so
    // that ./sub/../events.CAL can be resolved.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::filesystem::create_directory(dir.file("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a profile and an entry, or the Data Location from SetUp or from
        // the case before would answer for it.
        std::filesystem::remove(dir.file("config/kestal/kestal.ini"));
        std::filesystem::remove(dir.file("config/autostart/kestal.desktop"));
        if (c.profileNames) {
            profile.writeString(kProfileApplication, kDataLocationKey, *c.profileNames);
        }
        EXPECT_EQ(run(c.args), c.status);
        EXPECT_NE((out.str() + err.str()).find(c.said), std::string::npos) << out.str() << err.str();
        // A refused run leaves the profile as it was; the one case that succeeds replaces the name
        // of the missing file by the full path of events.CAL.
        EXPECT_EQ(profile.queryString(kProfileApplication, kDataLocationKey), c.dataLocation);
        EXPECT_EQ(std::filesystem::exists(dir.file("config/autostart/kestal.desktop")), c.status == kExitOk);
    }
    // Reached even when a case fails, because the loop uses EXPECT only; an ASSERT there would
    // return with the wrong folder current.
    std::filesystem::current_path(previous);
}

TEST_F(Autostart, StatusSaysWhenTheDatabaseCannotBeChecked) {
    ASSERT_EQ(run("on"), kExitOk);
    std::filesystem::remove(dir.file("events.CAL"));
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_NE(out.str().find("\ndatabase: " + dir.file("events.CAL") +
                             ", which cannot be opened (No such file or directory)\n"),
              std::string::npos)
        << out.str();
    profile.writeString(kProfileApplication, kDataLocationKey, "");
    EXPECT_EQ(run("status"), kExitOk);
    EXPECT_NE(out.str().find("\ndatabase: none, the profile names no Data Location"), std::string::npos) << out.str();
}

#ifdef KESTAL_PROGRAM_PATH
TEST_F(Autostart, TheRealKestalCliNamesTheKestalBuiltBesideIt) {
    // The child inherits the environment made by SetUp, so it writes into the temporary folder.
    // PATH still offers the fake kestal in "my bin", so the check below also shows that the
    // program beside kestal-cli is preferred.
    const std::string command = std::string("'") + KESTAL_CLI_PATH + "' autostart on >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string program = std::filesystem::canonical(KESTAL_PROGRAM_PATH).string();
    // Expected without quotes, so this holds only for a build path without blanks or other
    // characters that need quoting.
    EXPECT_EQ(execLine(entryText()), "Exec=" + program + " /B");
}
#endif

}  // namespace
}  // namespace kestal::cli
