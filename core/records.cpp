// Byte layouts of the event records; see records.h for the fields.
#include "core/records.h"

#include <algorithm>

#include "core/byte_order.h"
#include "core/text_field.h"

namespace kestal {
namespace {

// EventRecord offsets.
constexpr size_t kStartMarkerAt = 14, kAlignment1At = 15, kEndHourAt = 16, kEndMinuteAt = 18, kEndMarkerAt = 20,
                 kAlignment2At = 21, kRecurDaysAt = 22, kPeriodAt = 24, kEventTypeAt = 25, kReservedByteAt = 26,
                 kCustomTypeAt = 27, kReservedTextAt = 52, kReservedWordAt = 102, kDescriptionAt = 104;
// These checks stop the build when an offset or width is changed alone: 104 + 70 is the record's
// 174 bytes, 27 + 25 is 52, and 52 + 50 is 102.
static_assert(kDescriptionAt + kDescriptionWidth == kEventRecordSize);
static_assert(kCustomTypeAt + kCustomTypeWidth == kReservedTextAt);
static_assert(kReservedTextAt + kReservedTextWidth == kReservedWordAt);

// DosEventRecord offsets.
constexpr size_t kDosStartMarkerAt = 14, kDosPeriodAt = 15, kDosEventTypeAt = 16, kDosDescriptionAt = 17;
// 17 + 69 = 86: the description runs to the last byte of the record.
static_assert(kDosDescriptionAt + kDosDescriptionWidth == kDosEventRecordSize);

// Version9EventRecord offsets of the bytes that are used.
constexpr size_t kV9StartMarkerAt = 14, kV9PeriodAt = 21, kV9EventTypeAt = 22, kV9DescriptionAt = 163;
// 163 + 69 = 232, so the description closes this layout too.
static_assert(kV9DescriptionAt + kDosDescriptionWidth == kVersion9EventRecordSize);

// The seven 16-bit values that open all three layouts.
template <typename Record>
void getSevenValues(std::span<const uint8_t> in, Record& r) {
    // Seven values of two bytes fill bytes 0 to 13, which is why the start marker stands at 14 in
    // all three layouts.
    r.day = getInt16(in, 0);
    r.month = getInt16(in, 2);
    r.year = getInt16(in, 4);
    r.warningDays = getInt16(in, 6);
    r.startHour = getInt16(in, 8);
    r.startMinute = getInt16(in, 10);
    r.duration = getInt16(in, 12);
}

// The mirror of getSevenValues: both must use the same offsets, or a record read and written back
// would change.
template <typename Record>
void putSevenValues(std::span<uint8_t> out, const Record& r) {
    putInt16(out, 0, r.day);
    putInt16(out, 2, r.month);
    putInt16(out, 4, r.year);
    putInt16(out, 6, r.warningDays);
    putInt16(out, 8, r.startHour);
    putInt16(out, 10, r.startMinute);
    putInt16(out, 12, r.duration);
}

// Works on any two record types because these ten fields have the same names in all of them.
// Fields that only EventRecord has are not touched, so a freshly made destination keeps their
// defaults.
template <typename From, typename To>
void copySharedFields(const From& from, To& to) {
    to.day = from.day;
    to.month = from.month;
    to.year = from.year;
    to.warningDays = from.warningDays;
    to.startHour = from.startHour;
    to.startMinute = from.startMinute;
    to.duration = from.duration;
    to.startMarker = from.startMarker;
    to.period = from.period;
    to.eventType = from.eventType;
}

// The description of a DOS-layout record: up to its first NUL, at most 69 characters.
EventRecord fromDosLayout(const auto& from) {
    EventRecord to;
    copySharedFields(from, to);
    storeTerminated(to.description, readField(from.description));
    return to;
}

}  // namespace

// The fields are written in offset order and together cover all 174 bytes, alignment bytes
// included, so `out` need not be cleared beforehand. The span's fixed size makes the compiler
// reject an array of another length.
void encodeEventRecord(const EventRecord& r, std::span<uint8_t, kEventRecordSize> out) {
    putSevenValues(out, r);
    putChar(out, kStartMarkerAt, r.startMarker);
    out[kAlignment1At] = r.alignment1;
    putInt16(out, kEndHourAt, r.endHour);
    putInt16(out, kEndMinuteAt, r.endMinute);
    putChar(out, kEndMarkerAt, r.endMarker);
    out[kAlignment2At] = r.alignment2;
    putInt16(out, kRecurDaysAt, r.recurDays);
    putChar(out, kPeriodAt, r.period);
    putChar(out, kEventTypeAt, r.eventType);
    out[kReservedByteAt] = r.reservedByte;
    // The text arrays go out at their full width, not just up to the NUL, so whatever bytes follow
    // a terminator survive a load and save.
    putBytes(out, kCustomTypeAt, r.customType);
    putBytes(out, kReservedTextAt, r.reservedText);
    putInt16(out, kReservedWordAt, r.reservedWord);
    putBytes(out, kDescriptionAt, r.description);
}

// Leaves the work to decodeEventRecordInto, so that the layout is decoded in one place only.
EventRecord decodeEventRecord(std::span<const uint8_t, kEventRecordSize> in) {
    EventRecord r;
    decodeEventRecordInto(in, r);
    return r;
}

// A field added to EventRecord must be read here as well; otherwise a record that is reused for
// the next event would keep the previous event's value.
void decodeEventRecordInto(std::span<const uint8_t, kEventRecordSize> in, EventRecord& r) {
    getSevenValues(in, r);
    r.startMarker = getChar(in, kStartMarkerAt);
    r.alignment1 = in[kAlignment1At];
    r.endHour = getInt16(in, kEndHourAt);
    r.endMinute = getInt16(in, kEndMinuteAt);
    r.endMarker = getChar(in, kEndMarkerAt);
    r.alignment2 = in[kAlignment2At];
    r.recurDays = getInt16(in, kRecurDaysAt);
    r.period = getChar(in, kPeriodAt);
    r.eventType = getChar(in, kEventTypeAt);
    r.reservedByte = in[kReservedByteAt];
    getBytes(in, kCustomTypeAt, r.customType);
    getBytes(in, kReservedTextAt, r.reservedText);
    r.reservedWord = getInt16(in, kReservedWordAt);
    getBytes(in, kDescriptionAt, r.description);
}

// This layout has no alignment bytes: the three characters stand at 14, 15 and 16, and the text
// follows at 17.
void encodeDosEventRecord(const DosEventRecord& r, std::span<uint8_t, kDosEventRecordSize> out) {
    putSevenValues(out, r);
    putChar(out, kDosStartMarkerAt, r.startMarker);
    putChar(out, kDosPeriodAt, r.period);
    putChar(out, kDosEventTypeAt, r.eventType);
    putBytes(out, kDosDescriptionAt, r.description);
}

DosEventRecord decodeDosEventRecord(std::span<const uint8_t, kDosEventRecordSize> in) {
    DosEventRecord r;
    getSevenValues(in, r);
    r.startMarker = getChar(in, kDosStartMarkerAt);
    r.period = getChar(in, kDosPeriodAt);
    r.eventType = getChar(in, kDosEventTypeAt);
    getBytes(in, kDosDescriptionAt, r.description);
    return r;
}

// Reads bytes 0 to 14, 21, 22 and 163 to 231. The bytes between are not kept, so a version-9
// record cannot be rebuilt from the result.
Version9EventRecord decodeVersion9EventRecord(std::span<const uint8_t, kVersion9EventRecordSize> in) {
    Version9EventRecord r;
    getSevenValues(in, r);
    r.startMarker = getChar(in, kV9StartMarkerAt);
    r.period = getChar(in, kV9PeriodAt);
    r.eventType = getChar(in, kV9EventTypeAt);
    getBytes(in, kV9DescriptionAt, r.description);
    return r;
}

// A description that fills all 69 bytes has no NUL of its own, yet still fits in the 70-byte field
// together with its terminator.
EventRecord toEventRecord(const DosEventRecord& record) { return fromDosLayout(record); }

EventRecord toEventRecord(const Version9EventRecord& record) { return fromDosLayout(record); }

// Goes by way of the text up to its terminator, so leftover bytes behind it in the source do not
// reach the DOS record.
DosEventRecord toDosEventRecord(const EventRecord& record) {
    DosEventRecord to;
    copySharedFields(record, to);
    const std::string text = readField(record.description);
    // The limit keeps the copy inside the 69-byte field even if the source fills all 70 bytes
    // without a NUL.
    const size_t n = std::min(text.size(), to.description.size());
    std::copy_n(text.begin(), n, to.description.begin());
    // A five-letter text puts the NUL at index 5 and blanks at 6 to 68. A text of 69 characters
    // fills the field and gets no NUL, since index 69 would lie outside it.
    if (n < to.description.size()) {
        to.description[n] = '\0';
        std::fill(to.description.begin() + static_cast<std::ptrdiff_t>(n) + 1, to.description.end(), ' ');
    }
    return to;
}

// Saves the destination's three bytes, assigns the whole record and puts them back, so a field
// added to EventRecord is copied without a change here. A caller that wants reservedByte to be 0
// must set it after this call.
void copyEventRecord(EventRecord& destination, const EventRecord& source) {
    const uint8_t reservedByte = destination.reservedByte;
    const uint8_t alignment1 = destination.alignment1;
    const uint8_t alignment2 = destination.alignment2;
    destination = source;
    destination.reservedByte = reservedByte;
    destination.alignment1 = alignment1;
    destination.alignment2 = alignment2;
}

}  // namespace kestal
