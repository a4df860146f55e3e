// Where an installed program and one in the build tree find their files.
#include "shell/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

// findProgramFile returns a path even if neither place has the file, so its caller must handle a
// missing file.
TEST(ProgramFiles, InstalledFolderFirstThenBesideTheProgram) {
    struct Case {
        std::string_view name;
        bool installed;  // the file is in <prefix>/share/kestal
        bool beside;     // the file is beside the program
        std::string_view found;
    };
    const Case cases[] = {
        {"installed only", true, false, KESTAL_TEST_DATADIR "/Kestal.hlp"},
        {"both: the installed one", true, true, KESTAL_TEST_DATADIR "/Kestal.hlp"},
        {"build tree", false, true, KESTAL_TEST_BINDIR "/Kestal.hlp"},
        {"neither: beside, for the caller to find missing", false, false, KESTAL_TEST_BINDIR "/Kestal.hlp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir prefix;
        const std::string bin = prefix.file(KESTAL_TEST_BINDIR);
        // Both folders exist in each case, so only the file's presence decides.
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(prefix.file(KESTAL_TEST_DATADIR));
        if (c.installed) {
            test::writeBytes(prefix.file(KESTAL_TEST_DATADIR "/Kestal.hlp"), {'x'});
        }
        if (c.beside) {
            test::writeBytes(bin + "/Kestal.hlp", {'x'});
        }
        const std::filesystem::path found = findProgramFile(bin, kInstalledDataFolder, "Kestal.hlp");
        // The two paths may be spelled differently, for instance with "..", so both are normalised
        // first. weakly_canonical also accepts a path that does not exist, as the "neither" case
        // needs.
        EXPECT_EQ(std::filesystem::weakly_canonical(found), std::filesystem::weakly_canonical(prefix.file(c.found)));
    }
}

TEST(ProgramFiles, AFolderOfTheNameIsNoFile) {
    const test::TempDir prefix;
    const std::string bin = prefix.file(KESTAL_TEST_BINDIR);
    // A folder bearing the helper's name must not count as the installed helper. The search goes
    // on to the path beside the program, although nothing is there either.
    std::filesystem::create_directories(prefix.file(KESTAL_TEST_HELPERDIR "/kestal-icalendar"));
    std::filesystem::create_directories(bin);
    EXPECT_EQ(findProgramFile(bin, kInstalledHelperFolder, "kestal-icalendar"), bin + "/kestal-icalendar");
}

}  // namespace
}  // namespace kestal
