// The record layouts byte by byte: fixtures are written from the layouts by hand, decoded,
// compared field by field and encoded back to the same bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records.h"
#include "core/tables.h"
#include "core/text_field.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::Bytes;

// A 174-byte record with a value in every field, the alignment bytes and the tails after the
// terminators included.
std::vector<uint8_t> fullEventRecordBytes() {
    Bytes b;
    b.int16(24).int16(12).int16(1996).int16(7).int16(9).int16(5).int16(3);  // the seven values
    b.byte('a').byte(0xA1);                                                 // marker, alignment
    b.int16(11).int16(45).byte('p').byte(0xA2);                             // end time, alignment
    b.int16(14).byte('R').byte('*').byte(0x33);                             // recurDays, period, type, reserved
    // Leftover text stands behind the NUL, as when a shorter text was stored over a longer one.
    // Text, NUL and leftover take 8 + 1 + 8 bytes, and the fill brings the field to 25.
    b.text("Name day").byte(0).text("OLD-TAIL").fill(25 - 17, 'x');         // customType
    b.text("kept").byte(0).fill(50 - 5, 0xEE);                              // reservedText
    b.int16(-2);                                                            // reservedWord
    // 11 characters, the NUL, 21 characters of leftover text and 37 blanks make the 70 bytes. A
    // decoder that kept just the text up to the NUL could not give these bytes back.
    b.text("Christmas \x81").byte(0).text("tail of an older text").fill(70 - 11 - 1 - 21, ' ');
    return b.data;
}

TEST(Records, EventRecordDecodesEveryFieldAndEncodesTheSameBytes) {
    const std::vector<uint8_t> bytes = fullEventRecordBytes();
    // The span has a fixed size, and building it from a different length is undefined, so a wrong
    // fixture has to stop the test here.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kEventRecordSize));
    const EventRecord r = decodeEventRecord(std::span<const uint8_t, kEventRecordSize>(bytes.data(), bytes.size()));
    EXPECT_EQ(r.day, 24);
    EXPECT_EQ(r.month, 12);
    EXPECT_EQ(r.year, 1996);
    EXPECT_EQ(r.warningDays, 7);
    EXPECT_EQ(r.startHour, 9);
    EXPECT_EQ(r.startMinute, 5);
    EXPECT_EQ(r.duration, 3);
    EXPECT_EQ(r.startMarker, 'a');
    EXPECT_EQ(r.endHour, 11);
    EXPECT_EQ(r.endMinute, 45);
    EXPECT_EQ(r.endMarker, 'p');
    EXPECT_EQ(r.recurDays, 14);
    EXPECT_EQ(r.period, 'R');
    EXPECT_EQ(r.eventType, '*');
    EXPECT_EQ(r.reservedByte, 0x33);
    // Reading stops at the first NUL, so the leftover text is not seen here; the byte comparison
    // at the end covers it together with the alignment bytes.
    EXPECT_EQ(readField(r.customType), "Name day");
    EXPECT_EQ(readField(r.reservedText), "kept");
    EXPECT_EQ(r.reservedWord, -2);
    EXPECT_EQ(readField(r.description), "Christmas \x81");

    std::array<uint8_t, kEventRecordSize> out{};
    encodeEventRecord(r, out);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin()));
}

TEST(Records, DosRecordDescriptionRules) {
    struct Case {
        std::string_view name;
        std::vector<uint8_t> descriptionBytes;  // the 69 bytes at offset 17
        std::string expected;
    };
    // 69 characters leave no room for a NUL in the DOS field. The event's description has 70
    // bytes, so the text can gain its terminator there without losing a character.
    const std::string full69(69, 'D');
    const Case cases[] = {
        {"exactly 69 characters, no NUL", Bytes().text(full69).data, full69},
        {"NUL at the first byte", Bytes().byte(0).fill(68, ' ').data, ""},
        {"short text, NUL, blanks", Bytes().text("Exam").byte(0).fill(64, ' ').data, "Exam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b;
        b.int16(1).int16(2).int16(1999).int16(3).int16(10).int16(30).int16(2).byte('p').byte('O').byte('E');
        // The values before it take 14 + 3 = 17 bytes, so the description starts at its proper
        // offset.
        b.data.insert(b.data.end(), c.descriptionBytes.begin(), c.descriptionBytes.end());
        ASSERT_EQ(b.data.size(), static_cast<size_t>(kDosEventRecordSize));
        const DosEventRecord dos =
            decodeDosEventRecord(std::span<const uint8_t, kDosEventRecordSize>(b.data.data(), b.data.size()));
        const EventRecord r = toEventRecord(dos);
        EXPECT_EQ(readField(r.description), c.expected);
        EXPECT_EQ(r.day, 1);
        EXPECT_EQ(r.month, 2);
        EXPECT_EQ(r.year, 1999);
        EXPECT_EQ(r.warningDays, 3);
        EXPECT_EQ(r.startHour, 10);
        EXPECT_EQ(r.startMinute, 30);
        EXPECT_EQ(r.duration, 2);
        EXPECT_EQ(r.startMarker, 'p');
        EXPECT_EQ(r.period, 'O');
        EXPECT_EQ(r.eventType, 'E');
        EXPECT_EQ(r.endHour, 0);
        EXPECT_EQ(r.recurDays, 0);
        EXPECT_EQ(readField(r.customType), "");
        EXPECT_EQ(r.reservedWord, 0);

        std::array<uint8_t, kDosEventRecordSize> out{};
        // The DOS record is encoded as it was decoded, without a trip through EventRecord, so the
        // fixture's bytes must come back exactly.
        encodeDosEventRecord(dos, out);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), b.data.begin()));
    }
}

TEST(Records, SavingAsDosRecordDropsWhatItLacksAndPadsTheDescription) {
    EventRecord r;
    r.day = 3;
    r.month = 4;
    r.year = 2001;
    r.period = 'R';
    r.eventType = '*';
    // This value, the end hour and the custom type have no place in the DOS layout. They are set
    // here to make their loss visible: the way back gives 0, 0 and an empty text.
    r.recurDays = 10;
    r.endHour = 5;
    storeTerminated(r.customType, "Name day");
    storeTerminated(r.description, "Water");
    const DosEventRecord dos = toDosEventRecord(r);
    std::array<uint8_t, kDosEventRecordSize> out{};
    encodeDosEventRecord(dos, out);
    // "Water", a NUL and 63 blanks fill the 69 bytes of the description; blanks and not zeros
    // follow the NUL. Fields not set above are written with their default of 0, the start marker
    // included.
    const std::vector<uint8_t> expected = Bytes()
                                              .int16(3)
                                              .int16(4)
                                              .int16(2001)
                                              .int16(0)
                                              .int16(0)
                                              .int16(0)
                                              .int16(0)
                                              .byte(0)
                                              .byte('R')
                                              .byte('*')
                                              .text("Water")
                                              .byte(0)
                                              .fill(63, ' ')
                                              .data;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin()));
    const EventRecord back = toEventRecord(dos);
    EXPECT_EQ(back.recurDays, 0);
    EXPECT_EQ(back.endHour, 0);
    EXPECT_EQ(readField(back.customType), "");
}

TEST(Records, Version9RecordTakesItsFieldsFromTheirOffsets) {
    Bytes b;
    b.int16(6).int16(1).int16(1990).int16(2).int16(8).int16(15).int16(1);
    b.byte('a');             // 14: startMarker
    b.fill(6, 0x77);         // 15-20: skipped
    b.byte('Y').byte('B');   // 21, 22: period, type
    // Bytes 23 to 162 hold a filler that is not zero, so a field wrongly read from here would
    // show. The description follows at 163 and ends the record at 232; the 'z' bytes behind its
    // NUL must not reach the text.
    b.fill(163 - 23, 0x55);  // skipped
    b.text("Grandmother").byte(0).fill(69 - 12, 'z');
    ASSERT_EQ(b.data.size(), static_cast<size_t>(kVersion9EventRecordSize));
    const EventRecord r = toEventRecord(
        decodeVersion9EventRecord(std::span<const uint8_t, kVersion9EventRecordSize>(b.data.data(), b.data.size())));
    EXPECT_EQ(r.day, 6);
    EXPECT_EQ(r.year, 1990);
    EXPECT_EQ(r.startMinute, 15);
    EXPECT_EQ(r.startMarker, 'a');
    EXPECT_EQ(r.period, 'Y');
    EXPECT_EQ(r.eventType, 'B');
    EXPECT_EQ(readField(r.description), "Grandmother");
    EXPECT_EQ(readField(r.customType), "");
}

TEST(Records, CopyKeepsTheDestinationsReservedAndAlignmentBytes) {
    EventRecord source;
    source.day = 9;
    source.reservedByte = 7;
    source.alignment1 = 1;
    source.alignment2 = 2;
    source.reservedWord = 99;
    storeTerminated(source.reservedText, "carried");
    storeTerminated(source.customType, "Custom");
    EventRecord destination;
    destination.alignment1 = 0xA1;
    destination.alignment2 = 0xA2;
    copyEventRecord(destination, source);
    EXPECT_EQ(destination.day, 9);
    // reservedWord and reservedText travel with the event, unlike reservedByte, despite the
    // similar names.
    EXPECT_EQ(destination.reservedWord, 99);
    EXPECT_EQ(readField(destination.reservedText), "carried");
    EXPECT_EQ(readField(destination.customType), "Custom");
    // The source has 7 here and other alignment bytes than the destination, so a plain struct
    // assignment would fail this check and the next two.
    EXPECT_EQ(destination.reservedByte, 0);
    EXPECT_EQ(destination.alignment1, 0xA1);
    EXPECT_EQ(destination.alignment2, 0xA2);
}

// A zeroed table stands for a constructed one only while every default of its members is zero.
template <typename Table>
void expectZeroedTableIsConstructedTable() {
    // Both ways of making a table must give the same bytes. memcmp looks at each byte of the
    // object, so a single member whose default is, say, a blank or 1 makes the test fail.
    const auto zeroed = newZeroedTable<Table>();
    const auto constructed = std::make_unique<Table>();
    EXPECT_EQ(std::memcmp(zeroed.get(), constructed.get(), sizeof(Table)), 0);
}

// A default that is not zero, added to a member of one of these tables, shows up here.
// newZeroedTable would then give a table that differs from a constructed one.
TEST(Records, ZeroedTablesHoldTheMembersDefaults) {
    expectZeroedTableIsConstructedTable<EventDatabase>();
    expectZeroedTableIsConstructedTable<EventTable>();
    expectZeroedTableIsConstructedTable<ProgramTable>();
}

}  // namespace
}  // namespace kestal
