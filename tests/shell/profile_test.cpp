// The profile store: what a read finds in a file as users and older writers leave it, what a
// write changes (its own key and nothing else), failures that must leave the file alone, and
// two processes writing at once.
#include "shell/profile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_writes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::TempDir;

// Binary mode puts carriage returns, NULs and damaged bytes on disk just as the case gives them.
// The stream closes on return, so the next read finds the whole text. It takes no lock and writes
// in place, which lets it stand in for a user's editor or another program.
void writeText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readText(const std::string& path) {
    const auto bytes = test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Apart from the length, the tail holds blanks, a semicolon and a hash, which have to come back as
// part of the value and not as the start of a comment.
const std::string kLongPath = "/home/a/" + std::string(240, 'x') + " ; #y.CAL";  // 258 characters

TEST(Profile, ReadsKeysAsTheFileHoldsThem) {
    struct Case {
        std::string_view name;
        std::string text;
        std::string_view section;
        std::string_view key;
        std::optional<std::string> expected;
    };
    // Blanks around a name or value are dropped, and the first separator on the line splits it, so
    // "C:\a=b.CAL" keeps its own colon and equals sign. The NUL case gives its length because a
    // plain literal would end at the NUL; the 36 bytes reach up to the final V.
    const Case cases[] = {
        {"key with blanks", "[Kestal]\nData Location=/home/a/events.CAL\n", "Kestal", "Data Location",
         "/home/a/events.CAL"},
        {"blanks around name and value", "[Kestal]\n  Save File =  OLD.TXT  \n", "Kestal", "Save File", "OLD.TXT"},
        {"semicolon and hash inside the value", "[Kestal]\nText Viewer=view ;x #y\n", "Kestal", "Text Viewer",
         "view ;x #y"},
        {"colon as separator", "[Kestal]\nLastBoot: 09/07/1997\n", "Kestal", "LastBoot", "09/07/1997"},
        {"value with colon and equals", "[Kestal]\nData Location=C:\\a=b.CAL\n", "Kestal", "Data Location",
         "C:\\a=b.CAL"},
        {"empty value is present", "[Kestal]\nSave File=\n", "Kestal", "Save File", ""},
        {"last of a doubled key counts", "[Kestal]\nSave File=A\nSave File=B\n", "Kestal", "Save File", "B"},
        {"section given twice", "[Kestal]\nA=1\n[PM_National]\niDate=1\n[Kestal]\nB=2\n", "Kestal", "B", "2"},
        {"other section", "[PM_National]\nsDate=.\n", "Kestal", "sDate", std::nullopt},
        {"names are case-sensitive", "[Kestal]\nlastboot=01/01/2000\n", "Kestal", "LastBoot", std::nullopt},
        {"commented out", "[Kestal]\n;LastBoot=01/01/2000\n#LastBoot=02/01/2000\n", "Kestal", "LastBoot", std::nullopt},
        {"indented line is its own key", "[Kestal]\nSave File=A\n  Text Viewer=V\n", "Kestal", "Text Viewer", "V"},
        {"carriage returns", "[Kestal]\r\nSave File=A\r\n", "Kestal", "Save File", "A"},
        {"byte order mark", "\xEF\xBB\xBF[Kestal]\nSave File=A\n", "Kestal", "Save File", "A"},
        {"no final line break", "[Kestal]\nSave File=A", "Kestal", "Save File", "A"},
        {"damaged lines around a key", "\x01\xFF garbage\n[Kestal\n[Kestal]\nno separator\nSave File=A\n=\n", "Kestal",
         "Save File", "A"},
        {"NUL ends the line", std::string("[Kestal]\nSave File=A\0B\nText Viewer=V\n", 36), "Kestal", "Save File", "A"},
        {"long path whole", "[Kestal]\nData Location=" + kLongPath + "\n", "Kestal", "Data Location", kLongPath},
    };
    const TempDir dir;
    const Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One Profile object serves all cases while the file changes under it, so outside a
        // ReadingScope a query has to see the file as it is now.
        writeText(profile.path(), c.text);
        EXPECT_EQ(profile.queryString(c.section, c.key), c.expected);
    }
}

TEST(Profile, ReadsIntegersWithTheProfilesConversion) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> stored;
        int expected;
    };
    // The default of 42 is for a missing key only. A key that is there but holds no number, or
    // nothing, gives 0, and numbers beyond the range of int stop at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"missing gives the default", std::nullopt, 42},
        {"plain", "12", 12},
        {"sign", "-7", -7},
        {"plus sign", "+3", 3},
        {"leading digits only", "12abc", 12},
        {"not a number", "abc", 0},
        {"empty", "", 0},
        {"too large", "99999999999", INT_MAX},
        {"too small", "-99999999999", INT_MIN},
    };
    const TempDir dir;
    const Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(profile.path(), c.stored ? "[Kestal]\nN=" + std::string(*c.stored) + "\n" : "[Kestal]\n");
        EXPECT_EQ(profile.queryInt("Kestal", "N", 42), c.expected);
    }
    // The conversion is called directly here because reading a key already strips the blanks
    // around its value. It skips the two blanks, takes the sign and the digits, and stops at the
    // x.
    EXPECT_EQ(profileInteger("  -12x"), -12);
}

TEST(Profile, WriteChangesOnlyItsOwnKey) {
    struct Case {
        std::string_view name;
        std::optional<std::string> before;  // std::nullopt: no file
        std::string_view section;
        std::string_view key;
        std::string_view value;
        std::string after;
    };
    // The written line becomes plain name=value, so "  Save File = OLD " turns into "Save
    // File=NEW" while its neighbours keep their bytes. A new key follows the section's last key,
    // or the header if there is none; a commented key does not count as one. A new section is set
    // off by an empty line, after a missing final line break is supplied. Later copies of the key
    // must go because a read takes the last one: a B=y left behind would hide B=z.
    const Case cases[] = {
        {"no file", std::nullopt, "Kestal", "Save File", "A.TXT", "[Kestal]\nSave File=A.TXT\n"},
        {"empty file", "", "Kestal", "Save File", "A.TXT", "[Kestal]\nSave File=A.TXT\n"},
        {"replaces in place, keeps comments and blanks",
         "; mine\n[Kestal]\n  Save File = OLD \nText Viewer=V\n\n[PM_National]\niDate=1\n", "Kestal", "Save File",
         "NEW", "; mine\n[Kestal]\nSave File=NEW\nText Viewer=V\n\n[PM_National]\niDate=1\n"},
        {"adds after the section's last key", "[Kestal]\nA=1\n\n[PM_National]\niDate=1\n", "Kestal", "B", "2",
         "[Kestal]\nA=1\nB=2\n\n[PM_National]\niDate=1\n"},
        {"adds under an empty section", "[Kestal]\n[PM_National]\niDate=1\n", "Kestal", "B", "2",
         "[Kestal]\nB=2\n[PM_National]\niDate=1\n"},
        {"adds a missing section at the end", "[Kestal]\nA=1", "PM_National", "sDate", ".",
         "[Kestal]\nA=1\n\n[PM_National]\nsDate=.\n"},
        {"drops later copies of the key", "[Kestal]\nA=1\nB=x\n[Other]\nB=keep\n[Kestal]\nB=y\n", "Kestal", "B", "z",
         "[Kestal]\nA=1\nB=z\n[Other]\nB=keep\n[Kestal]\n"},
        {"same key in another section untouched", "[PM_National]\nA=1\n", "Kestal", "A", "2",
         "[PM_National]\nA=1\n\n[Kestal]\nA=2\n"},
        {"keeps carriage returns", "[Kestal]\r\nA=1\r\n", "Kestal", "B", "2", "[Kestal]\r\nA=1\r\nB=2\r\n"},
        {"keeps damaged lines", "[Kestal]\n\x01\xFF junk\nA=1\n", "Kestal", "A", "2", "[Kestal]\n\x01\xFF junk\nA=2\n"},
        {"commented key is not the key", "[Kestal]\n;A=1\n", "Kestal", "A", "2", "[Kestal]\nA=2\n;A=1\n"},
    };
    const TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first clears what the last case left, so std::nullopt really means no
        // file; remove does not fail when there is nothing to remove.
        std::filesystem::remove(profile.path());
        if (c.before) {
            writeText(profile.path(), *c.before);
        }
        ASSERT_TRUE(profile.writeString(c.section, c.key, c.value));
        EXPECT_EQ(readText(profile.path()), c.after);
        EXPECT_EQ(profile.queryString(c.section, c.key), std::string(c.value));
    }
}

// Putting a new file at the link's own path would turn the link into a plain file and leave the
// copy in dotfiles out of date, so the write has to reach the link's target.
TEST(Profile, AProfileLinkedFromElsewhereStaysALink) {
    const TempDir dir;
    std::filesystem::create_directories(dir.file("dotfiles"));
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the profile is read.
    std::ofstream(dir.file("dotfiles/kestal.ini")) << "[Kestal]\nText Viewer=less\n";
    std::filesystem::create_symlink(dir.file("dotfiles/kestal.ini"), dir.file("kestal.ini"));
    Profile profile(dir.file("kestal.ini"));
    ASSERT_TRUE(profile.writeString(kProfileApplication, "LastBoot", "01/02/2003"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("kestal.ini")));
    // Reading the target by its own path shows that the new key arrived there and not in a file
    // beside it.
    EXPECT_EQ(Profile(dir.file("dotfiles/kestal.ini")).queryString(kProfileApplication, "LastBoot"), "01/02/2003");
    EXPECT_EQ(profile.queryString(kProfileApplication, "Text Viewer"), "less");
}

TEST(Profile, LongPathRoundTrips) {
    const TempDir dir;
    // Neither sub nor folder exists yet, so the write has to create both before it can store the
    // value.
    Profile profile(dir.file("sub/folder/kestal.ini"));
    ASSERT_TRUE(profile.writeString("Kestal", "Data Location", kLongPath));
    EXPECT_EQ(profile.queryString("Kestal", "Data Location"), kLongPath);
}

TEST(Profile, WritesSeveralKeysAtOnceAndNothingWhenTheValuesAreThere) {
    struct Case {
        std::string_view name;
        std::optional<std::string> before;  // std::nullopt: no file
        std::vector<Profile::ProfileValue> values;
        bool ok;
        // How often kestal.ini is replaced by a new file during the call. Three new keys still
        // cost one replacement, and 0 means the file is left alone.
        int replaced;
        std::string after;
    };
    // Values are compared after their blanks are stripped, so " A = 1 " already holds 1 and keeps
    // its spacing. A missing key differs from an empty value, so storing "" still writes "A=". In
    // the last case the line break makes A unstorable: B is written all the same, and the result
    // reports the failure.
    const Case cases[] = {
        {"every value there", "[Kestal]\nA=1\nB=x y\n", {{"A", "1"}, {"B", "x y"}}, true, 0, "[Kestal]\nA=1\nB=x y\n"},
        {"there with blanks around it", "[Kestal]\n A = 1 \n", {{"A", "1"}}, true, 0, "[Kestal]\n A = 1 \n"},
        {"an empty value is not a missing key", "[Kestal]\n", {{"A", ""}}, true, 1, "[Kestal]\nA=\n"},
        {"one of two differs", "[Kestal]\nA=1\nB=2\n", {{"A", "1"}, {"B", "3"}}, true, 1, "[Kestal]\nA=1\nB=3\n"},
        {"the same key in another section", "[Other]\nA=1\n", {{"A", "1"}}, true, 1, "[Other]\nA=1\n\n[Kestal]\nA=1\n"},
        {"no file", std::nullopt, {{"A", "1"}, {"B", "2"}, {"C", "3"}}, true, 1, "[Kestal]\nA=1\nB=2\nC=3\n"},
        {"an unstorable value leaves the others",
         "[Kestal]\n",
         {{"A", "1\n"}, {"B", "2"}},
         false,
         1,
         "[Kestal]\nB=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps an earlier case's lock file out of the checks below.
        const TempDir dir;
        Profile profile(dir.file("kestal.ini"));
        if (c.before) {
            writeText(profile.path(), *c.before);
        }
        const test::FileStamp before = test::fileStamp(profile.path());
        // Watching starts only after writeText, which writes in place and would otherwise be
        // counted in writtenInPlace.
        test::FileWrites writes(dir.path());
        const WriteResult result = profile.writeStrings("Kestal", c.values);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(writes.of("kestal.ini").replaced, c.replaced);
        EXPECT_EQ(writes.of("kestal.ini").writtenInPlace, 0);
        EXPECT_EQ(readText(profile.path()), c.after);
        // With nothing to change, the call must leave the same file with the same stamp and no
        // lock file beside it.
        if (c.replaced == 0) {
            EXPECT_EQ(test::fileStamp(profile.path()), before);
            EXPECT_FALSE(std::filesystem::exists(profile.path() + ".lock"));
        }
    }
}

TEST(Profile, AReadingScopeReadsTheFileOnceAndItsOwnWritesAgain) {
    const TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    writeText(profile.path(), "[Kestal]\nA=1\n");
    {
        // Inside this block queries answer from one reading of the file, so settings read together
        // belong together even if another program writes in between.
        const Profile::ReadingScope reading(profile);
        EXPECT_EQ(profile.queryString("Kestal", "A"), "1");
        writeText(profile.path(), "[Kestal]\nA=2\n");  // another writer, while the settings are read
        EXPECT_EQ(profile.queryString("Kestal", "A"), "1");
        // The write has to start from the file on disk, not from the scope's reading: A=1 from
        // that reading would undo the other writer's A=2. Afterwards the scope reads again, so
        // both A=2 and B=3 are found.
        ASSERT_TRUE(profile.writeString("Kestal", "B", "3"));
        EXPECT_EQ(profile.queryString("Kestal", "A"), "2");
        EXPECT_EQ(profile.queryString("Kestal", "B"), "3");
    }
    // The scope ended with the block, so the next query goes back to the file and finds 5.
    writeText(profile.path(), "[Kestal]\nA=5\n");
    EXPECT_EQ(profile.queryString("Kestal", "A"), "5");
    std::filesystem::remove(profile.path());
    // A scope over a missing file gives no keys, and nothing read earlier, such as A=5, may show
    // through.
    const Profile::ReadingScope reading(profile);
    EXPECT_EQ(profile.queryString("Kestal", "A"), std::nullopt);
}

TEST(Profile, FailedWritesLeaveTheFileAsItWas) {
    const TempDir dir;
    const std::string original = "[Kestal]\nA=1\n";
    struct Case {
        std::string_view name;
        std::string path;
        std::string before;
        std::string_view key;
        std::string_view value;
    };
    // The 13 bytes of section and key come on top of kMaxProfileSize semicolons, so the file is
    // over the limit by its size alone; A=1 stands readable at its start.
    const std::string oversized = "[Kestal]\nA=1\n" + std::string(kMaxProfileSize, ';');
    writeText(dir.file("plain-file"), "x");
    // Written as it stands, the first value would add a LastBoot line of its own, and the key
    // "A=B" would be read back as A with the value "B=2". Such input is refused before the file
    // changes. The NUL value needs its length of 3, or the view would end after the 2.
    const Case cases[] = {
        {"line break in the value", dir.file("a.ini"), original, "A", "2\nLastBoot=01/01/2099"},
        {"carriage return in the value", dir.file("a.ini"), original, "A", "2\r"},
        {"NUL in the value", dir.file("a.ini"), original, "A", std::string_view("2\0x", 3)},
        {"key with a separator", dir.file("a.ini"), original, "A=B", "2"},
        {"file too large to read", dir.file("b.ini"), oversized, "A", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(c.path, c.before);
        Profile profile(c.path);
        EXPECT_FALSE(profile.writeString("Kestal", c.key, c.value));
        EXPECT_EQ(readText(c.path), c.before);
    }
    // plain-file is a regular file, so no folder can be made at that path; the write must report
    // this by returning false.
    Profile underFile(dir.file("plain-file/kestal.ini"));
    EXPECT_FALSE(underFile.writeString("Kestal", "A", "1"));
}

TEST(Profile, UnreadableProfileHasNoKeys) {
    const TempDir dir;
    std::filesystem::create_directory(dir.file("folder.ini"));
    writeText(dir.file("big.ini"), "[Kestal]\nA=1\n" + std::string(kMaxProfileSize, ';'));
    // A missing file, a folder in the file's place and a file over the size limit all read as a
    // profile without keys, so queryInt falls back to its default of 7 and not to 0.
    for (const std::string& path : {dir.file("missing.ini"), dir.file("folder.ini"), dir.file("big.ini")}) {
        SCOPED_TRACE(path);
        const Profile profile(path);
        EXPECT_EQ(profile.queryString("Kestal", "A"), std::nullopt);
        EXPECT_EQ(profile.queryInt("Kestal", "A", 7), 7);
    }
}

TEST(Profile, DefaultPathFollowsTheBaseDirectoryRules) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The texts are copied now because setenv may invalidate what getenv returned. The saved
    // pointers are used later only to tell whether a variable was set.
    const std::string config = savedConfig ? savedConfig : "";
    const std::string home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/anna", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Profile::defaultPath(), "/cfg/kestal/kestal.ini");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative XDG_CONFIG_HOME is not valid and counts as unset, so the path falls back to
    // .config under HOME.
    EXPECT_EQ(Profile::defaultPath(), "/home/anna/.config/kestal/kestal.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Profile::defaultPath(), "/home/anna/.config/kestal/kestal.ini");
    // A variable that was not set is removed again, not set to an empty text, so later tests in
    // this process find the environment as it was.
    savedConfig ? ::setenv("XDG_CONFIG_HOME", config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

// Two processes each write their own keys as fast as they can; every key must survive.
TEST(Profile, ConcurrentWritersLoseNothing) {
    const TempDir dir;
    const std::string path = dir.file("kestal.ini");
    // Each pass makes two writes, so each process does 300 and leaves 151 keys: 150 of its own
    // numbering and one "last".
    constexpr int kWrites = 150;
    pid_t children[2] = {};
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = ::fork();
        ASSERT_GE(children[writer], 0);
        // The child leaves through _exit, so it neither returns into the test runner nor runs the
        // destructor of dir while the other writer still needs the folder.
        if (children[writer] == 0) {
            Profile profile(path);
            bool ok = true;
            for (int i = 0; i < kWrites; ++i) {
                // Even numbers go to Kestal and odd ones to PM_National, so the writers keep
                // inserting in the middle of the file as well as at its end.
                const std::string section = i % 2 == 0 ? "Kestal" : "PM_National";
                // The write stands before "&& ok" so that it is still made after an earlier
                // failure; the other way round it would be skipped.
                ok = profile.writeString(section, "Writer " + std::to_string(writer) + " key " + std::to_string(i),
                                         std::to_string(i)) &&
                     ok;
                // This key is replaced on each pass, while the one above is new each time, so both
                // kinds of change run against the other process.
                ok = profile.writeString("Kestal", "Writer " + std::to_string(writer) + " last", std::to_string(i)) &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both writers must have ended before the file is checked, and the exit status means something
    // only if the child exited normally, which is why WIFEXITED is tested first.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Profile profile(path);
    for (int writer = 0; writer < 2; ++writer) {
        // The last pass has i = 149, so an older number here means that a stale copy of the file
        // was written back over a newer one.
        EXPECT_EQ(profile.queryString("Kestal", "Writer " + std::to_string(writer) + " last"),
                  std::to_string(kWrites - 1));
        for (int i = 0; i < kWrites; ++i) {
            const std::string section = i % 2 == 0 ? "Kestal" : "PM_National";
            EXPECT_EQ(profile.queryString(section, "Writer " + std::to_string(writer) + " key " + std::to_string(i)),
                      std::to_string(i))
                << "writer " << writer << " key " << i;
        }
    }
}

}  // namespace
}  // namespace kestal
