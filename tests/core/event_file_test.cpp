// The event file: sizes and bytes of written files, loading every version, round trips, and a
// table of broken files, each built by hand from the layout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/event_file.h"
#include "core/text_field.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::Bytes;

// One 174-byte record as a version-10 file holds it.
Bytes& eventRecord(Bytes& b, int16_t day, char period, char type, std::string_view description, int16_t duration = 1) {
    // The parts add up to 174: 14 bytes of numbers, 2 for marker and alignment, 4 + 2 for the end
    // time, 2 for recurDays, 3 single bytes, then 25 + 50 + 2 + 70. The alignment bytes 0x11 and
    // 0x22 are not zero, so a byte-for-byte round trip fails if loading or saving drops them. The
    // zero after the type is the reserved byte; loading clears it, so another value here would
    // break those round trips.
    b.int16(day).int16(6).int16(1980).int16(5).int16(10).int16(30).int16(duration);
    b.byte('a').byte(0x11).int16(11).int16(0).byte('a').byte(0x22).int16(7).byte(period).byte(type).byte(0);
    b.field("Custom", 25).field("reserved", 50).int16(42).field(description, 70);
    return b;
}

// One 86-byte record of the DOS layout.
Bytes& dosRecord(Bytes& b, int16_t day, char period, char type, std::string_view description, int16_t duration = 1) {
    // 14 bytes of numbers and 3 characters come before the 69-byte description. "Meeting 0" fills
    // that field with 9 characters, a NUL and 59 blanks. The text may have at most 68 characters,
    // because the subtraction is unsigned and wraps at 69.
    b.int16(day).int16(3).int16(1975).int16(2).int16(0).int16(0).int16(duration).byte(' ').byte(period).byte(type);
    b.text(description).byte(0).fill(69 - description.size() - 1, ' ');
    return b;
}

// Both fields are padded with blanks and have no NUL, so reading them back gives the blanks as
// part of the text.
Bytes& databaseInfo(Bytes& b) { return b.field("Ada Owner", 35, ' ').field("Family events", 60, ' '); }

Bytes& programBlock(Bytes& b, std::string_view fileName) { return b.field(fileName, 248).fill(7192); }

// A version-10 file of `events` records and `programs` program blocks.
std::vector<uint8_t> version10File(int events, int programs) {
    Bytes b;
    b.byte('U').byte(10).text(std::to_string(events) + "|");
    for (int i = 0; i < events; ++i) {
        eventRecord(b, static_cast<int16_t>(i + 1), 'Y', 'B', "Event " + std::to_string(i));
    }
    b.byte('U');
    databaseInfo(b).byte('U').text(std::to_string(programs) + "|");
    for (int i = 0; i < programs; ++i) {
        programBlock(b, "/usr/bin/program" + std::to_string(i));
    }
    b.byte('U');
    return b.data;
}

// The version-8 layout ends with the marker after the database info and has no program section.
// Three events give 4 + 3 * 86 + 1 + 95 + 1 = 359 bytes.
std::vector<uint8_t> version8File(int events) {
    Bytes b;
    b.byte('U').byte(8).text(std::to_string(events) + "|");
    for (int i = 0; i < events; ++i) {
        dosRecord(b, static_cast<int16_t>(i + 1), 'O', 'M', "Meeting " + std::to_string(i));
    }
    databaseInfo(b.byte('U')).byte('U');
    return b.data;
}

// Each test gets its own folder, database and reporter. Within one test, successive loads share
// them, so a second load runs over what the first one left, and messages pile up until the test
// clears them.
class EventFileTest : public testing::Test {
protected:
    int16_t load(const std::vector<uint8_t>& bytes) {
        test::writeBytes(path, bytes);
        return loadEventFile(path, *database, reporter);
    }
    std::vector<uint8_t> saved(int version) {
        EXPECT_TRUE(saveDatabase(path, *database, version).ok);
        return test::readBytes(path);
    }

    // Members are set up in the order they are declared, so dir must stay above path, whose
    // initializer calls it.
    test::TempDir dir;
    std::string path = dir.file("events.CAL");
    std::unique_ptr<EventDatabase> database = std::make_unique<EventDatabase>();
    test::RecordingReporter reporter;
};

// The 104 bytes are 4 for marker, version and "0|", 1 for the marker after the events, 95 for the
// database info, then 1 + 2 + 1 for marker, program count and closing marker.
TEST_F(EventFileTest, EmptyDatabaseSavesAsExactly104Bytes) {
    setNewDatabaseInfo(database->info);
    const std::vector<uint8_t> expected = Bytes()
                                              .byte('U').byte(10).text("0|").byte('U')
                                              .field("< UNKNOWN >", 35, ' ')
                                              .field("Kestal Event Database", 60, ' ')
                                              .byte('U').text("0|").byte('U')
                                              .data;
    EXPECT_EQ(saved(kCurrentFileVersion), expected);
    EXPECT_EQ(expected.size(), 104u);
}

// The file is 4 + 2 * 174 + 1 + 95 + 1 + 2 + 7440 + 1 = 7892 bytes. Comparing the saved file with
// them also covers what the single checks leave out, such as the alignment bytes and the rest of
// the program block.
TEST_F(EventFileTest, Version10FileLoadsAndSavesByteForByte) {
    const std::vector<uint8_t> file = version10File(2, 1);
    EXPECT_EQ(file.size(), 7892u);
    EXPECT_EQ(load(file), 2);
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(database->events.eventCount, 2);
    EXPECT_EQ(database->programs.programCount, 1);
    EXPECT_EQ(readField(database->events.slots[1].description), "Event 1");
    EXPECT_EQ(readField(database->info.owner), std::string("Ada Owner") + std::string(26, ' '));
    EXPECT_EQ(database->programs.slots[0].bytes[0], '/');
    EXPECT_EQ(saved(kCurrentFileVersion), file);
}

TEST_F(EventFileTest, Version8FileLoadsAndSavesByteForByte) {
    const std::vector<uint8_t> file = version8File(3);
    EXPECT_EQ(file.size(), 359u);
    // A database with programs and end times before: the DOS file brings none of them.
    ASSERT_EQ(load(version10File(4, 2)), 4);
    EXPECT_EQ(load(file), 3);
    EXPECT_EQ(database->programs.programCount, 0);
    // The first load left 11 in endHour, 7 in recurDays, "Custom", "reserved" and 42 in these
    // slots. Zeros and empty texts now show that a DOS record replaces these fields too, and not
    // just those it has.
    for (int i = 0; i < 3; ++i) {
        const EventRecord& r = database->events.slots[static_cast<size_t>(i)];
        EXPECT_EQ(r.endHour, 0);
        EXPECT_EQ(r.recurDays, 0);
        EXPECT_EQ(readField(r.customType), "");
        EXPECT_EQ(readField(r.reservedText), "");
        EXPECT_EQ(r.reservedWord, 0);
    }
    EXPECT_EQ(readField(database->events.slots[2].description), "Meeting 2");
    EXPECT_EQ(readField(database->info.description), std::string("Family events") + std::string(47, ' '));
    EXPECT_EQ(saved(kDosFileVersion), file);
}

TEST_F(EventFileTest, Version10SavedAsVersion8AndBackKeepsWhatTheDosLayoutHolds) {
    ASSERT_EQ(load(version10File(3, 2)), 3);
    // The returned bytes are not needed; the call matters for the DOS file it leaves at path,
    // which the next line loads.
    saved(kDosFileVersion);
    EXPECT_EQ(loadEventFile(path, *database, reporter), 3);
    EXPECT_EQ(database->programs.programCount, 0);
    EXPECT_EQ(readField(database->events.slots[2].description), "Event 2");
    EXPECT_EQ(database->events.slots[2].year, 1980);
    EXPECT_EQ(database->events.slots[2].recurDays, 0);
}

TEST_F(EventFileTest, OlderVersionsLoad) {
    Bytes v9;
    v9.byte('U').byte(9).text("1|");
    // A version-9 record is 23 bytes up to the type, 140 skipped bytes and a 69-byte description,
    // 232 in all. The fillers 0x77 and 0x55 are not zero, so a field taken from a wrong offset
    // shows up as a wrong value.
    v9.int16(6).int16(1).int16(1990).int16(2).int16(8).int16(15).int16(4).byte('a').fill(6, 0x77);
    v9.byte('Y').byte('B').fill(163 - 23, 0x55).field("Grandmother", 69);
    databaseInfo(v9.byte('U')).byte('U').text("0|").byte('U');
    EXPECT_EQ(load(v9.data), 1);
    EXPECT_EQ(readField(database->events.slots[0].description), "Grandmother");
    EXPECT_EQ(database->events.slots[0].duration, 1);  // a birthday lasts one day

    Bytes v7;
    v7.byte('U').byte(7).text("2|");
    dosRecord(v7, 1, 'W', 'N', "Old one");
    dosRecord(v7, 2, 'M', 'N', "Old two");
    v7.byte('U');
    // The result is the old-version code and not the count, yet both events are in the table. The
    // file ends after them, so the loader supplies the database info itself.
    EXPECT_EQ(load(v7.data), kLoadOldVersion);
    EXPECT_EQ(database->events.eventCount, 2);
    EXPECT_EQ(readField(database->events.slots[1].description), "Old two");
    EXPECT_EQ(readField(database->info.description), "<Undefinined>" + std::string(47, ' '));
    EXPECT_EQ(reporter.messages, std::vector<std::string>{std::string(kLoadErrorMessage)});
}

TEST_F(EventFileTest, LoadCorrectsDurations) {
    struct Case {
        char type;
        int16_t stored;
        int16_t loaded;
    };
    // A 'B' of 5 and a 'W' of 9 are cut to 1, and the values below 1 are raised to 1. The 'H' of
    // 14 is the one row that keeps its length.
    const Case cases[] = {{'B', 5, 1}, {'D', 0, 1}, {'W', 9, 1}, {'N', 0, 1}, {'H', -3, 1}, {'H', 14, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.stored);
        Bytes b;
        b.byte('U').byte(10).text("1|");
        eventRecord(b, 1, 'Y', c.type, "x", c.stored).byte('U');
        databaseInfo(b).byte('U').text("0|").byte('U');
        EXPECT_EQ(load(b.data), 1);
        EXPECT_EQ(database->events.slots[0].duration, c.loaded);
    }
}

TEST_F(EventFileTest, LoadClearsTheReservedByte) {
    std::vector<uint8_t> file = version10File(1, 0);
    file[4 + 26] = 0x5A;  // after 'U', 10, "1|": the record's reserved byte
    EXPECT_EQ(load(file), 1);
    EXPECT_EQ(database->events.slots[0].reservedByte, 0);
}

TEST_F(EventFileTest, BrokenFilesGiveTheirLoadResult) {
    const std::vector<uint8_t> good = version10File(2, 1);
    // Offset 352, the 'U' that follows the second record. The next marker is 1 + 95 bytes further
    // on, past the database info.
    const size_t afterEvents = 4 + 2 * 174;
    const auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    const auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + length); };
    const auto header = [](std::string_view text) { return Bytes().byte('U').byte(10).text(text).data; };
    std::vector<uint8_t> noEventsShortPrograms = version10File(0, 1);
    // The program count still says 1, but the block is short: the 100 bytes are the closing 'U'
    // and the last 99 bytes of the block.
    noEventsShortPrograms.resize(noEventsShortPrograms.size() - 100);
    struct Case {
        std::string_view name;
        std::vector<uint8_t> bytes;
        int16_t result;
        int16_t events;
        int16_t programs;
    };
    // A fault keeps what was read whole before it. Cutting 10 bytes takes the closing 'U' and 9
    // bytes of the program block, so no program counts, while cutting 1 byte leaves the program.
    // With 4 + 174 + 20 bytes the second record has 20 of its 174 bytes, and just the first one
    // counts. Files without events are judged more mildly: the last row has a wrong byte for both
    // markers and still gives 0, but a cut program section is an error there too.
    const Case cases[] = {
        {"empty file", {}, kLoadMissingMarker, 0, 0},
        {"one byte", {'U'}, kLoadMissingMarker, 0, 0},
        {"first byte not U", with(0, 'X'), kLoadMissingMarker, 0, 0},
        {"version 11", with(1, 11), kLoadNewerVersion, 0, 0},
        {"version 255", with(1, 255), kLoadNewerVersion, 0, 0},
        {"marker after the events", with(afterEvents, 'X'), kLoadMissingMarker, 2, 0},
        {"marker after the description", with(afterEvents + 96, 'X'), kLoadMissingMarker, 2, 0},
        {"closing marker", with(good.size() - 1, 'X'), kLoadMissingMarker, 2, 1},
        {"cut inside the program section", cut(good.size() - 10), kLoadMissingMarker, 2, 0},
        {"cut before the closing marker", cut(good.size() - 1), kLoadMissingMarker, 2, 1},
        {"cut inside the second record", cut(4 + 174 + 20), kLoadMissingMarker, 1, 0},
        {"negative event count", header("-3|U"), kLoadMissingMarker, 0, 0},
        {"count of thousands of digits", header(std::string(5000, '9') + "|"), kLoadMissingMarker, 0, 0},
        // The 'x' is the byte discarded after the count, the '|' stands where the marker would.
        {"count that is not a number", databaseInfo(Bytes().byte('U').byte(10).text("x|")).text("U0|U").data, 0, 0, 0},
        {"no events, program section cut", noEventsShortPrograms, kLoadMissingMarker, 0, 0},
        {"no events, markers not tested", Bytes().byte('U').byte(8).text("0|").byte('X')
                                              .field("o", 35).field("d", 60).byte('X').data, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The database is not reset between rows, so the counts also show that a load clears what
        // the row before it left.
        reporter.messages.clear();
        EXPECT_EQ(load(c.bytes), c.result);
        EXPECT_EQ(database->events.eventCount, c.events);
        EXPECT_EQ(database->programs.programCount, c.programs);
        EXPECT_EQ(reporter.messages.size(), c.result < 0 ? 1u : 0u);
    }
}

// The three events and the program loaded first must not survive the refused file, and the owner
// goes back to a default text.
TEST_F(EventFileTest, Version11LoadsNothingEvenIntoAFullTable) {
    ASSERT_EQ(load(version10File(3, 1)), 3);
    std::vector<uint8_t> newer = version10File(3, 1);
    newer[1] = 11;
    EXPECT_EQ(load(newer), kLoadNewerVersion);
    EXPECT_EQ(database->events.eventCount, 0);
    EXPECT_EQ(database->programs.programCount, 0);
    EXPECT_EQ(readField(database->info.owner), "<Unknown>" + std::string(26, ' '));
}

// The loader takes as many entries as the table holds and then expects a marker. It finds the
// start of a surplus record or block instead, so the result is a missing marker although the table
// is full of good entries.
TEST_F(EventFileTest, CountsAboveTheTablesFillThemAndStop) {
    Bytes events;
    events.byte('U').byte(10).text("501|");
    for (int i = 0; i < 501; ++i) {
        eventRecord(events, 1, 'O', 'N', "e");
    }
    databaseInfo(events.byte('U')).byte('U').text("0|").byte('U');
    EXPECT_EQ(load(events.data), kLoadMissingMarker);
    EXPECT_EQ(database->events.eventCount, kMaxEvents);

    Bytes programs;
    programs.byte('U').byte(10).text("0|").byte('U');
    databaseInfo(programs).byte('U').text("31|");
    for (int i = 0; i < 31; ++i) {
        programBlock(programs, "p");
    }
    programs.byte('U');
    EXPECT_EQ(load(programs.data), kLoadMissingMarker);
    EXPECT_EQ(database->programs.programCount, kMaxPrograms);
}

// Up to byte 600 each length is tried, which covers the header, both records, the database info
// and the start of the program block at 451. After that, steps of 97 go through the long block.
TEST_F(EventFileTest, EveryCutOfAFileIsAMissingMarker) {
    const std::vector<uint8_t> good = version10File(2, 1);
    for (size_t length = 0; length < good.size(); length += (length < 600 ? 1 : 97)) {
        SCOPED_TRACE(length);
        // The rest of the good file still lies behind the span, so a decoder that read past the
        // given length could find it and succeed.
        EXPECT_EQ(decodeEventFile(std::span<const uint8_t>(good.data(), length), *database), kLoadMissingMarker);
        ASSERT_LE(database->events.eventCount, 2);
    }
}

TEST_F(EventFileTest, FilesThatCannotBeOpenedGiveMinusOne) {
    EXPECT_EQ(loadEventFile(dir.file("missing.CAL"), *database, reporter), kLoadCannotOpen);
    EXPECT_EQ(loadEventFile(dir.path(), *database, reporter), kLoadCannotOpen);
    EXPECT_EQ(reporter.messages.size(), 2u);
    if (::geteuid() != 0) {  // root opens a read-only file for writing all the same
        test::writeBytes(path, version10File(1, 0));
        ::chmod(path.c_str(), 0444);
        // Loading asks for write access as well: a file that can be read but not written is
        // refused.
        EXPECT_EQ(loadEventFile(path, *database, reporter), kLoadCannotOpen);
    }
}

TEST_F(EventFileTest, FailedSaveSaysWhyAndLeavesTheOldFile) {
    const WriteResult missingFolder = saveDatabase(dir.file("no/such/folder.CAL"), *database, kCurrentFileVersion);
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_EQ(missingFolder.error, "No such file or directory");

    const std::vector<uint8_t> old = version10File(1, 0);
    test::writeBytes(path, old);
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(saveDatabase(path, *database, kCurrentFileVersion).ok);
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // a save keeps the file's permissions

    // A save that cannot replace the file (a folder stands in its way) leaves no temporary file.
    const std::string blocked = dir.file("blocked.CAL");
    ::mkdir(blocked.c_str(), 0755);
    ::mkdir((blocked + "/inside").c_str(), 0755);
    EXPECT_FALSE(saveDatabase(blocked, *database, kCurrentFileVersion).ok);
    int entries = 0;
    // The iterator does not go into subfolders, so "inside" is not counted. A temporary file left
    // here by one of the saves above would make the count 3.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2);  // events.CAL and blocked.CAL only
}

}  // namespace
}  // namespace kestal
