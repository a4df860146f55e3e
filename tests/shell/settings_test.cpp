// Reading and writing the settings: every default, the national date settings against the
// locale's, which argument names the event file, the stored window position, and what each
// write leaves in the profile.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/event_file.h"
#include "shell/sample_database.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::RecordingReporter;
using test::TempDir;

// Puts profile texts on disk, runs the settings code over them and compares the resulting
// AppState, or goes the other way and compares the profile that a write leaves. The table-driven
// tests replace the whole file for each case through this helper, whose stream closes on return,
// so the next read finds the full text. A RecordingReporter stands in for the user wherever
// readSettings may complain. Further down, the same pattern covers the path of the saved events
// and the list of recent databases.
void writeText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The number is in iDate's terms, which run against the dateOrder read back: 0 here ends as
// dateOrder 1, while the {1, "."} used by some cases ends as dateOrder 0.
const NationalSettings kMonthFirstLocale{0, "-"};

TEST(Settings, ReadsEveryKeyOrItsDefault) {
    struct Case {
        std::string_view name;
        std::string profile;
        NationalSettings locale;
        int16_t saveRemovedData;
        int16_t dosFormatMode;
        std::string_view saveFile;
        std::string_view textViewer;
        int16_t dateOrder;
        char dateSeparator;
    };
    // The iDate rows pin down the mapping: 1 becomes 0, 0 and 2 become 1, and 5 is taken over as
    // it is. An empty sDate gives '-', not the '.' of that row's locale, so a key that is present
    // but empty differs from a missing one. Numbers are read by their leading digits: "1x" gives 1
    // and "yes" gives 0.
    const Case cases[] = {
        {"no profile keys at all", "", kMonthFirstLocale, 0, 0, "OLDEVTS.TXT", "E.EXE", 1, '-'},
        {"every key", "[Kestal]\nSave Removed Data=1\nDOS Format Mode=1\nSave File=/a/old.txt\nText Viewer=less\n",
         kMonthFirstLocale, 1, 1, "/a/old.txt", "less", 1, '-'},
        {"integer keys read by their leading digits", "[Kestal]\nSave Removed Data=1x\nDOS Format Mode=yes\n",
         kMonthFirstLocale, 1, 0, "OLDEVTS.TXT", "E.EXE", 1, '-'},
        {"empty texts are kept", "[Kestal]\nSave File=\nText Viewer=\n", kMonthFirstLocale, 0, 0, "", "", 1, '-'},
        {"iDate 1 gives day first", "[PM_National]\niDate=1\nsDate=/\n", kMonthFirstLocale, 0, 0, "OLDEVTS.TXT",
         "E.EXE", 0, '/'},
        {"iDate 0 gives month first", "[PM_National]\niDate=0\n", NationalSettings{1, "."}, 0, 0, "OLDEVTS.TXT",
         "E.EXE", 1, '.'},
        {"iDate 2 gives month first", "[PM_National]\niDate=2\n", NationalSettings{1, "."}, 0, 0, "OLDEVTS.TXT",
         "E.EXE", 1, '.'},
        {"other iDate taken over", "[PM_National]\niDate=5\n", kMonthFirstLocale, 0, 0, "OLDEVTS.TXT", "E.EXE", 5, '-'},
        {"only the first character of sDate", "[PM_National]\nsDate=.-\n", kMonthFirstLocale, 0, 0, "OLDEVTS.TXT",
         "E.EXE", 1, '.'},
        {"empty sDate is the default", "[PM_National]\nsDate=\n", NationalSettings{1, "."}, 0, 0, "OLDEVTS.TXT",
         "E.EXE", 0, '-'},
        {"no national keys: the locale's", "[Kestal]\nSave File=x\n", NationalSettings{1, "."}, 0, 0, "x", "E.EXE", 0,
         '.'},
        {"national keys in the wrong section are not read", "[Kestal]\niDate=1\nsDate=/\n", kMonthFirstLocale, 0, 0,
         "OLDEVTS.TXT", "E.EXE", 1, '-'},
    };
    const TempDir dir;
    const Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Profile object was made before the file existed and serves every case, so this works
        // only as long as a read looks at the file as it is now.
        writeText(profile.path(), c.profile);
        auto state = std::make_unique<AppState>();
        RecordingReporter reporter;
        const SettingsResult result = readSettings(*state, profile, c.locale, reporter);
        EXPECT_FALSE(result.databaseNamed);
        EXPECT_EQ(state->settings.dataLocation, "UNKNOWN.CAL");
        EXPECT_EQ(state->settings.saveRemovedData, c.saveRemovedData);
        EXPECT_EQ(state->settings.dosFormatMode, c.dosFormatMode);
        EXPECT_EQ(state->settings.saveFile, c.saveFile);
        EXPECT_EQ(state->settings.textViewer, c.textViewer);
        EXPECT_EQ(state->dateFormat.dateOrder, c.dateOrder);
        EXPECT_EQ(state->dateFormat.dateSeparator, c.dateSeparator);
        EXPECT_TRUE(reporter.messages.empty());
    }
}

// An unreadable profile must give one message with one detail, leave the defaults in force and
// make the later write fail. If the exit settings were written all the same, the user's other keys
// would be lost.
TEST(Settings, AProfileThatCannotBeReadIsNamedWithTheReasonAndNeverWrittenOver) {
    struct Case {
        std::string_view name;
        std::string_view reason;
    };
    // The size itself stands before the second reason and is not compared, so only the words after
    // it are given here.
    std::vector<Case> cases{{"a folder", "it is not a regular file"},
                            {"too large", "bytes, more than the 1048576 a profile may hold"}};
    // Root reads a file whatever its permission bits say, so this case could not fail as expected
    // there and is added for other users only.
    if (::geteuid() != 0) {
        cases.push_back({"unreadable", "Permission denied"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const std::string path = dir.file("kestal.ini");
        if (c.name == "a folder") {
            std::filesystem::create_directory(path);
        } else {
            // The text starts with a valid Save Removed Data=1, so the 0 expected below shows that
            // nothing was taken from the file. The filler of 2 << 20 = 2097152 bytes is twice the
            // limit of 1048576.
            writeText(path, "[Kestal]\nSave Removed Data=1\n" + std::string(c.name == "too large" ? 2 << 20 : 0, '#'));
            if (c.name == "unreadable") {
                // This replaces all the permission bits: the owner may write but not read. The
                // refused write below therefore cannot be put down to a missing write permission.
                std::filesystem::permissions(path, std::filesystem::perms::owner_write);
            }
        }
        // A folder has no portable file size, so 0 stands in for it, and the comparison at the end
        // is made for regular files only.
        const auto sizeBefore = std::filesystem::is_regular_file(path) ? std::filesystem::file_size(path) : 0;
        Profile profile(path);
        auto state = std::make_unique<AppState>();
        RecordingReporter reporter;
        readSettings(*state, profile, kMonthFirstLocale, reporter);
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0], kProfileUnreadableText);
        ASSERT_EQ(reporter.details.size(), 1u);
        EXPECT_TRUE(reporter.details[0].starts_with(path + ": ")) << reporter.details[0];
        EXPECT_NE(reporter.details[0].find(c.reason), std::string::npos) << reporter.details[0];
        EXPECT_EQ(state->settings.saveRemovedData, 0);
        EXPECT_FALSE(writeExitSettings(state->settings, profile));
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
        }
    }
}

TEST(Settings, ChristmasFollowsTheNationalSettings) {
    const TempDir dir;
    const Profile profile(dir.file("kestal.ini"));
    // The element type of the list is deduced from the first entry alone, which is why only that
    // one spells out std::pair. A day of 25 cannot pass for a month, so a swapped order shows at
    // once.
    for (const auto& [iDate, shown] : {std::pair{"1", "25/12/1996"}, {"0", "12/25/1996"}, {"2", "12/25/1996"}}) {
        SCOPED_TRACE(iDate);
        writeText(profile.path(), std::string("[PM_National]\nsDate=/\niDate=") + iDate + "\n");
        auto state = std::make_unique<AppState>();
        RecordingReporter reporter;
        readSettings(*state, profile, kMonthFirstLocale, reporter);
        EXPECT_EQ(formatDate({25, 12, 1996}, state->dateFormat), shown);
    }
}

TEST(Settings, ChoosesTheEventFile) {
    const TempDir dir;
    auto database = std::make_unique<EventDatabase>();
    // The three files written below get the same seven events. A count of 7 thus tells that a file
    // was loaded, and the data location tells which one.
    makeSampleDatabase(*database, 7, {1, 6, 2024});
    const std::string argumentFile = dir.file("argument.CAL");
    const std::string profileFile = dir.file("profile.CAL");
    ASSERT_TRUE(saveDatabase(argumentFile, *database, kCurrentFileVersion));
    ASSERT_TRUE(saveDatabase(profileFile, *database, kCurrentFileVersion));
    // The folder, the slash and the filler add up to kDataLocationLimit exactly. With a folder
    // path of 20 characters that is 20 + 1 + 238 = 259, and one more character makes the name that
    // must be refused. The subtraction needs a temporary path shorter than the limit.
    const std::string longName = dir.path() + "/" + std::string(kDataLocationLimit - dir.path().size() - 1, 'n');
    const std::string tooLong = longName + "x";
    ASSERT_TRUE(saveDatabase(longName, *database, kCurrentFileVersion));

    struct Case {
        std::string_view name;
        std::string argument;
        std::optional<std::string> stored;  // "Data Location"
        std::string dataLocation;
        bool named;
        bool reported;
    };
    // An argument counts as a file only if it does not start with a blank and is not an option;
    // otherwise the profile's key decides. A name that is too long does not fall back: the row
    // with 260 characters ends at UNKNOWN.CAL although the profile names a good file.
    const Case cases[] = {
        {"no argument, no key", "", std::nullopt, "UNKNOWN.CAL", false, false},
        {"no argument: the profile's", "", profileFile, profileFile, true, false},
        {"empty key names nothing", "", "", "UNKNOWN.CAL", false, false},
        {"file argument wins over the profile", argumentFile, profileFile, argumentFile, true, false},
        {"trailing blanks dropped", argumentFile + "   ", profileFile, argumentFile, true, false},
        {"blank first: the profile's", " " + argumentFile, profileFile, profileFile, true, false},
        {"boot option: the profile's", "/B", profileFile, profileFile, true, false},
        {"forced boot option: the profile's", "/bf", profileFile, profileFile, true, false},
        {"other option: the profile's", "/X", profileFile, profileFile, true, false},
        {"boot option without a key", "/B", std::nullopt, "UNKNOWN.CAL", false, false},
        {"relative name longer than 20", "events-of-the-whole-family.CAL", std::nullopt,
         "events-of-the-whole-family.CAL", true, false},
        {"259 characters taken whole", longName, std::nullopt, longName, true, false},
        {"260 characters refused", tooLong, profileFile, "UNKNOWN.CAL", false, true},
        {"260 characters in the profile refused", "", tooLong, "UNKNOWN.CAL", false, true},
    };
    const Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(profile.path(), c.stored ? "[Kestal]\nData Location=" + *c.stored + "\n" : "");
        auto state = std::make_unique<AppState>();
        state->commandArgument = c.argument;
        // The counts start at values that no case expects, so an event count of 0 proves the reset
        // and 7 proves the load.
        state->database.events.eventCount = 3;
        state->database.programs.programCount = 2;
        RecordingReporter reporter;
        const SettingsResult result = readSettings(*state, profile, kMonthFirstLocale, reporter);
        EXPECT_EQ(result.databaseNamed, c.named);
        EXPECT_EQ(state->settings.dataLocation, c.dataLocation);
        // The bool converts to 0 or 1, so a reported case needs the message exactly once, not at
        // least once.
        EXPECT_EQ(std::count(reporter.messages.begin(), reporter.messages.end(), kDataLocationTooLong), c.reported);
        // Named files were loaded (a missing one with its error); otherwise the counts are reset.
        const bool exists =
            c.dataLocation == argumentFile || c.dataLocation == profileFile || c.dataLocation == longName;
        EXPECT_EQ(state->database.events.eventCount, exists ? 7 : 0);
        // This holds for the relative name alone, which is accepted as a name although no such
        // file is there to open.
        if (c.named && !exists) {
            EXPECT_EQ(result.loadResult, kLoadCannotOpen);
        }
    }
}

TEST(Settings, TellsTheArgumentsApart) {
    struct Case {
        std::string_view argument;
        bool boot;
        bool forced;
        bool file;
    };
    // A leading slash may start an option or a full path. The paths here have a second slash, so
    // "/B/x.CAL" is a file while "/Bx" is still a boot option. "/X" is neither a boot option nor a
    // file, and a B without its slash is a file name.
    const Case cases[] = {
        {"/B", true, false, false},         {"/b", true, false, false},       {"/BF", true, true, false},
        {"/bf", true, true, false},         {"/Bf", true, true, false},       {"/Bx", true, false, false},
        {"/X", false, false, false},        {"/", false, false, false},       {"", false, false, false},
        {"   ", false, false, false},       {"x.CAL", false, false, true},    {"/home/a/x.CAL", false, false, true},
        {"/bin/x.CAL", false, false, true}, {"/B/x.CAL", false, false, true}, {"B", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(isBootOption(c.argument), c.boot);
        EXPECT_EQ(isForcedBootOption(c.argument), c.forced);
        EXPECT_EQ(argumentNamesFile(c.argument), c.file);
    }
}

TEST(Settings, ReadsTheWindowPositionFromItsFirstFourCharacters) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> stored;
        std::optional<int> expected;
    };
    // The cut to four characters comes before the conversion: "12345" becomes "1234", and "-1000"
    // becomes "-100" because the sign takes one place. Text without digits gives 0, which is not
    // the same as a missing key.
    const Case cases[] = {
        {"missing leaves the window's value", std::nullopt, std::nullopt},
        {"plain", "640", 640},
        {"five digits cut to four", "12345", 1234},
        {"sign counts as a character", "-1000", -100},
        {"not a number", "wide", 0},
    };
    const TempDir dir;
    const Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other three keys stay fixed, so a row also shows that an odd or missing width does
        // not disturb its neighbours.
        std::string text = "[Kestal]\nMain Window XPos=1\nMain Window YPos=2\nMain Window Height=3\n";
        if (c.stored) {
            text += "Main Window Width=" + std::string(*c.stored) + "\n";
        }
        writeText(profile.path(), text);
        const StoredWindowPosition position = readWindowPosition(profile);
        EXPECT_EQ(position.x, 1);
        EXPECT_EQ(position.y, 2);
        EXPECT_EQ(position.height, 3);
        // Both sides are optionals here: an empty one equals only another empty one, so a width of
        // 0 would fail the missing case.
        EXPECT_EQ(position.width, c.expected);
    }
}

TEST(Settings, WritesWhatEachCommandStores) {
    AppSettings settings;
    settings.dosFormatMode = 1;
    settings.saveRemovedData = 0;
    settings.saveFile = "/home/a/old events.txt";
    settings.textViewer = "less";
    struct Case {
        std::string_view name;
        // A plain function pointer, so the lambdas below must not capture anything. They bring
        // writers with different parameters to one signature.
        WriteResult (*write)(const AppSettings&, Profile&);
        std::string expected;
    };
    // Each case starts without a profile and compares the whole text, so the order of the keys
    // counts and so does any extra key. The options leave out DOS Format Mode, which the exit
    // settings and the window position do write.
    const Case cases[] = {
        {"exit settings", [](const AppSettings& s, Profile& p) { return writeExitSettings(s, p); },
         "[Kestal]\nDOS Format Mode=1\nSave Removed Data=0\nSave File=/home/a/old events.txt\nText Viewer=less\n"},
        {"options", [](const AppSettings& s, Profile& p) { return writeOptionSettings(s, p); },
         "[Kestal]\nSave Removed Data=0\nSave File=/home/a/old events.txt\nText Viewer=less\n"},
        {"window position",
         [](const AppSettings& s, Profile& p) {
             // The height comes before the width in these braces: 480 ends under Main Window
             // Height and 640 under Main Window Width.
             return writeWindowPosition(s, {-20, 300, 480, 640}, p);
         },
         "[Kestal]\nDOS Format Mode=1\nSave Removed Data=0\nSave File=/home/a/old events.txt\nText Viewer=less\n"
         "Main Window XPos=-20\nMain Window YPos=300\nMain Window Height=480\nMain Window Width=640\nMain Window "
         "Maximized=0\n"},
        {"data location", [](const AppSettings&, Profile& p) { return writeDataLocation(p, "/a/b c.CAL"); },
         "[Kestal]\nData Location=/a/b c.CAL\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        Profile profile(dir.file("kestal.ini"));
        EXPECT_TRUE(c.write(settings, profile));
        const auto bytes = test::readBytes(profile.path());
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected);
    }
}

TEST(Settings, WrittenSettingsReadBackAndKeepOtherKeys) {
    const TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    // None of these keys belongs to the exit settings. They must outlive the write, including the
    // section that follows the one being changed.
    writeText(profile.path(), "[Kestal]\nLastBoot=01/02/2003\nData Location=/a.CAL\n[PM_National]\niDate=1\n");
    AppSettings settings;
    settings.dosFormatMode = 1;
    settings.saveRemovedData = 1;
    settings.saveFile = "s.txt";
    settings.textViewer = "v";
    ASSERT_TRUE(writeExitSettings(settings, profile));
    auto state = std::make_unique<AppState>();
    // A boot option names no file, so the data location has to come from the profile's own key.
    state->commandArgument = "/B";
    RecordingReporter reporter;
    readSettings(*state, profile, kMonthFirstLocale, reporter);
    EXPECT_EQ(state->settings.dosFormatMode, 1);
    EXPECT_EQ(state->settings.saveRemovedData, 1);
    EXPECT_EQ(state->settings.saveFile, "s.txt");
    EXPECT_EQ(state->settings.textViewer, "v");
    EXPECT_EQ(state->settings.dataLocation, "/a.CAL");
    EXPECT_EQ(profile.queryString(kProfileApplication, kLastBootKey), "01/02/2003");
    // The locale passed in is month first, so day first can only come from the iDate=1 that was in
    // the file before the write.
    EXPECT_TRUE(state->dateFormat.dayFirst());
}

}  // namespace
}  // namespace kestal

namespace kestal {
namespace {

TEST(SavedEventsPath, ARelativeNameLiesBesideTheDatabase) {
    struct Case {
        std::string_view name;
        std::string dataLocation, saveFile, path;
    };
    // A relative name is taken from the database's folder, not from the working directory, and the
    // result is tidied: ".." from /home/a/cal gives /home/a/removed.txt. An empty name must stay
    // empty and not turn into the folder itself.
    const Case cases[] = {
        {"the default name", "/home/a/events.CAL", "OLDEVTS.TXT", "/home/a/OLDEVTS.TXT"},
        {"a full path stays", "/home/a/events.CAL", "/var/tmp/old.txt", "/var/tmp/old.txt"},
        {"a folder below the database's", "/home/a/events.CAL", "old/removed.txt", "/home/a/old/removed.txt"},
        {"a folder above it", "/home/a/cal/events.CAL", "../removed.txt", "/home/a/removed.txt"},
        {"no name stays none", "/home/a/events.CAL", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        settings.dataLocation = c.dataLocation;
        settings.saveFile = c.saveFile;
        EXPECT_EQ(savedEventsPath(settings), c.path);
    }
}

TEST(RecentDatabases, NewestFirstWithoutRepeatsAndAtMostFour) {
    struct Case {
        std::string_view name;
        std::vector<std::string> noted;
        std::vector<std::string> listed;
    };
    // Noting a, b and a again gives a, b: the repeat moves and does not take a second place. With
    // five names noted, the first, /a.CAL, is the one dropped. The last row has the profile's own
    // separator inside a value, which must come back whole.
    const Case cases[] = {
        {"none yet", {}, {}},
        {"newest first", {"/a.CAL", "/b.CAL"}, {"/b.CAL", "/a.CAL"}},
        {"a repeat moves to the front", {"/a.CAL", "/b.CAL", "/a.CAL"}, {"/a.CAL", "/b.CAL"}},
        {"the oldest falls off",
         {"/a.CAL", "/b.CAL", "/c.CAL", "/d.CAL", "/e.CAL"},
         {"/e.CAL", "/d.CAL", "/c.CAL", "/b.CAL"}},
        {"a name with blanks and an equals sign", {"/my events = home.CAL"}, {"/my events = home.CAL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is kept in the profile, so each case needs a folder of its own; otherwise names
        // noted by an earlier row would turn up here.
        test::TempDir dir;
        Profile profile(dir.file("kestal.ini"));
        for (const std::string& path : c.noted) {
            ASSERT_TRUE(noteRecentDatabase(profile, path));
        }
        EXPECT_EQ(readRecentDatabases(profile), c.listed);
    }
}

}  // namespace
}  // namespace kestal
