// The comma-delimited and DOS-format exports, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/event_file.h"
#include "core/text_field.h"
#include "export/comma_export.h"
#include "export/duvo_export.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;
using test::tableOf;

// Two comment lines and a blank one, each ended by CR LF. An export of an empty table consists of
// exactly this text.
constexpr std::string_view kHeader =
    "; Vortane Kestal 1.05 EXPORT COMMAFILE\r\n"
    "; EXPORT FORMAT: Date,Start_Time,End_Time,Warning_Days,Duration,Type(2 chars),"
    "\"Custom_Event_Type\",\"Event_Description\"\r\n"
    "\r\n";

// Comparing the raw bytes as a string keeps CR LF and the blanks after unmarked times visible to
// the tests.
std::string fileText(const std::string& path) {
    const std::vector<uint8_t> bytes = test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// In the meeting's line, warning 3 is padded to 03 but the duration 1 is not padded. The period
// and type letters stand together as OM, and a time without a marker ends in a blank, as in "00:00
// ,".
TEST(CommaExport, FilesByteForByte) {
    struct Case {
        std::string_view name;
        std::vector<EventRecord> events;
        DateFormat format;
        std::string body;
    };
    // The first DateFormat value selects day first (0) or month first (1), and the second is the
    // separator. Dates are written as stored whatever the period is, so the weekly event's year 0
    // becomes 0000.
    const Case cases[] = {
        {"an empty table", {}, DateFormat{0, '-'}, ""},
        {"a once-off meeting, day first",
         {EventBuilder().date(9, 7, 1997).warning(3).type('M').text("Staff meeting")},
         DateFormat{0, '-'},
         "09-07-1997,00:00 ,00:00 ,03,1,OM,\"\",\"Staff meeting\"\r\n"},
        {"month first, in table order",
         {EventBuilder().date(9, 7, 1997).warning(3).type('M').text("Staff meeting"),
          EventBuilder().date(1, 2, 1960).period('Y').type('B').text("Anna"),
          EventBuilder()
              .date(14, 3, 0)
              .period('W')
              .type('*')
              .custom("Choir")
              .starts(7, 30, 'p')
              .ends(9, 0, 'p')
              .text("Practice")},
         DateFormat{1, '/'},
         "07/09/1997,00:00 ,00:00 ,03,1,OM,\"\",\"Staff meeting\"\r\n"
         "02/01/1960,00:00 ,00:00 ,00,1,YB,\"\",\"Anna\"\r\n"
         "03/14/0000,07:30p,09:00p,00,1,W*,\"Choir\",\"Practice\"\r\n"},
        {"a quote inside a description is written as it is",
         {EventBuilder().date(1, 1, 2000).text("The \"big\" one, at last")},
         DateFormat{0, '.'},
         "01.01.2000,00:00 ,00:00 ,00,1,ON,\"\",\"The \"big\" one, at last\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file("Kestal.TXT");
        auto table = tableOf(c.events);
        ASSERT_TRUE(exportCommaFile(path, *table, c.format));
        EXPECT_EQ(fileText(path), std::string(kHeader) + c.body);
    }
}

TEST(CommaExport, ReplacesAnOldFileAndFailsWithoutWritingWhereItCannot) {
    test::TempDir dir;
    const std::string path = dir.file("Kestal.TXT");
    // The old file is longer than the header, so any of its bytes left behind would show in the
    // comparison.
    test::writeBytes(path, std::vector<uint8_t>(5000, 'x'));
    auto table = tableOf({});
    ASSERT_TRUE(exportCommaFile(path, *table, DateFormat{}));
    EXPECT_EQ(fileText(path), kHeader);

    // None of these folders exists. The export has to report an error text and must not create
    // even the first folder on the way.
    const WriteResult failed = exportCommaFile(dir.file("no/such/folder/Kestal.TXT"), *table, DateFormat{});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
}

// The file is checked twice: against the encoder's output for the same database, then by decoding
// it into a fresh database to see what the format keeps. The source database is checked last.
TEST(DuvoExport, WritesVersionEightAndLeavesTheTablesAlone) {
    test::TempDir dir;
    const std::string path = dir.file("DUVO.CAL");
    auto database = std::make_unique<EventDatabase>();
    setNewDatabaseInfo(database->info);
    // The interval of ten days and the custom type name are there to be compared afterwards: the
    // interval must be gone from the file yet remain in memory.
    database->events.slots[0] =
        EventBuilder().date(1, 3, 1997).every(10).type('*').custom("Club").ends(5, 0, 'p').text("Every ten");
    database->events.eventCount = 1;
    // Two programs in the source, against none after loading, show that the programs do not go
    // into this export.
    database->programs.programCount = 2;
    // Exporting over the current event file itself replaces it; a longer file leaves no tail.
    test::writeBytes(path, std::vector<uint8_t>(20000, 'U'));
    ASSERT_TRUE(exportDuvoFile(path, *database));

    const std::vector<uint8_t> bytes = test::readBytes(path);
    EXPECT_EQ(bytes, encodeEventFile(*database, kDosFileVersion));
    // The version is the second byte, so the test stops here if the file is too short for the read
    // below.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[1], kDosFileVersion);

    auto loaded = std::make_unique<EventDatabase>();
    ASSERT_EQ(decodeEventFile(bytes, *loaded), 1);
    EXPECT_EQ(loaded->programs.programCount, 0);
    EXPECT_EQ(readField(loaded->events.slots[0].description), "Every ten");
    EXPECT_EQ(loaded->events.slots[0].recurDays, 0) << "version 8 keeps no interval";
    // Dropping the interval for the file must not touch the caller's event, so the source still
    // has its 10 days, its custom type and its 2 programs.
    EXPECT_EQ(database->events.slots[0].recurDays, 10);
    EXPECT_EQ(readField(database->events.slots[0].customType), "Club");
    EXPECT_EQ(database->programs.programCount, 2);
}

}  // namespace
}  // namespace kestal
