// The event records and their byte layouts: EventRecord (174 bytes, the current file's
// record and the in-memory form), DosEventRecord (86 bytes, the older DOS product's record),
// Version9EventRecord (232 bytes, read only) and the 248-byte block of a scheduled program.
// Every field is encoded and decoded explicitly as little-endian bytes, so a record that is
// read and written back unchanged keeps every byte, the alignment bytes included.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kestal {

// The `period` character of an event.
enum class PeriodCode : char {
    OnceOff = 'O',
    Weekly = 'W',
    Monthly = 'M',
    SpecialMonthly = 'S',
    Yearly = 'Y',
    Recurring = 'R',
};

// The `eventType` character of an event.
enum class EventTypeCode : char {
    Normal = 'N',
    Meeting = 'M',
    Appointment = 'A',
    Travel = 'T',
    Holiday = 'H',
    ClassLecture = 'C',
    ExamTest = 'E',
    SocialEvent = 'S',
    Birthday = 'B',
    WeddingAnniversary = 'W',
    DeathMemorial = 'D',
    Custom = '*',
};

constexpr char code(PeriodCode p) { return static_cast<char>(p); }
constexpr char code(EventTypeCode t) { return static_cast<char>(t); }

constexpr int kEventRecordSize = 174;
constexpr int kDosEventRecordSize = 86;
constexpr int kVersion9EventRecordSize = 232;
constexpr int kProgramRecordSize = 248;

constexpr int kDescriptionWidth = 70;      // terminated: at most 69 characters
constexpr int kCustomTypeWidth = 25;       // terminated: at most 24 characters
constexpr int kReservedTextWidth = 50;     // terminated, carried but never shown
constexpr int kDosDescriptionWidth = 69;   // NUL after a shorter text, then blanks

// One event. Weekly events keep their weekday (1 = Sunday .. 7 = Saturday) in `month`;
// special monthly events keep the week number in `day` and the weekday in `month`.
// A `year` of 0 or 19 means that no year is known.
struct EventRecord {
    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;
    int16_t warningDays = 0;
    int16_t startHour = 0;  // 0: no start time
    int16_t startMinute = 0;
    int16_t duration = 0;  // days, at least 1 after a load
    char startMarker = 0;
    uint8_t alignment1 = 0;
    int16_t endHour = 0;  // 0: no end time
    int16_t endMinute = 0;
    char endMarker = 0;
    uint8_t alignment2 = 0;
    int16_t recurDays = 0;  // the interval of a recurring event
    char period = 0;        // a PeriodCode, or whatever a file held
    char eventType = 0;     // an EventTypeCode, or whatever a file held
    uint8_t reservedByte = 0;
    std::array<char, kCustomTypeWidth> customType{};
    std::array<char, kReservedTextWidth> reservedText{};
    int16_t reservedWord = 0;
    std::array<char, kDescriptionWidth> description{};

    bool hasPeriod(PeriodCode p) const { return period == code(p); }
    bool hasType(EventTypeCode t) const { return eventType == code(t); }
};

// The record of the older DOS product's files (version 8 and older).
struct DosEventRecord {
    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;
    int16_t warningDays = 0;
    int16_t startHour = 0;
    int16_t startMinute = 0;
    int16_t duration = 0;
    char startMarker = 0;
    char period = 0;
    char eventType = 0;
    std::array<char, kDosDescriptionWidth> description{};
};

// The fields of a version-9 record that are used; its other bytes are skipped.
struct Version9EventRecord {
    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;
    int16_t warningDays = 0;
    int16_t startHour = 0;
    int16_t startMinute = 0;
    int16_t duration = 0;
    char startMarker = 0;
    char period = 0;
    char eventType = 0;
    std::array<char, kDosDescriptionWidth> description{};
};

// A scheduled program as the event file stores it: 248 bytes whose fields the scheduler
// reads and writes; everything below the scheduler treats it as an opaque block.
struct ProgramBlock {
    std::array<uint8_t, kProgramRecordSize> bytes{};
};

void encodeEventRecord(const EventRecord& record, std::span<uint8_t, kEventRecordSize> out);
EventRecord decodeEventRecord(std::span<const uint8_t, kEventRecordSize> in);
// The same into an existing record, every field overwritten (the loader's fast path).
void decodeEventRecordInto(std::span<const uint8_t, kEventRecordSize> in, EventRecord& record);

void encodeDosEventRecord(const DosEventRecord& record, std::span<uint8_t, kDosEventRecordSize> out);
DosEventRecord decodeDosEventRecord(std::span<const uint8_t, kDosEventRecordSize> in);

Version9EventRecord decodeVersion9EventRecord(std::span<const uint8_t, kVersion9EventRecordSize> in);

// The conversions between the layouts. Converting to an EventRecord leaves the end time,
// `recurDays`, `customType`, `reservedText` and `reservedWord` zero or empty; converting to a
// DosEventRecord drops them.
EventRecord toEventRecord(const DosEventRecord& record);
EventRecord toEventRecord(const Version9EventRecord& record);
DosEventRecord toDosEventRecord(const EventRecord& record);

// Copies an event into a slot: every field but `reservedByte` and the two alignment bytes,
// which stay as the destination had them.
void copyEventRecord(EventRecord& destination, const EventRecord& source);

}  // namespace kestal
