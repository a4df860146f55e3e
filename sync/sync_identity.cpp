// The identities of synced events; see sync_identity.h.
#include "sync/sync_identity.h"

#include <sys/random.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "core/fingerprint.h"
#include "core/text_field.h"

namespace kestal {
namespace {

// The field keeps one byte for the terminator that setSyncKey stores after the key.
constexpr size_t kMaxKeyLength = kReservedTextWidth - 1;

// A time as minutes of a 24-hour day, which the folder's files carry in place of the marker.
int minutesOfDay(int hour, int minute, char marker) {
    // Hour 0 gives -1, which sameEvent takes as "no start time" and then leaves the end time out
    // too.
    if (hour == 0) {
        return -1;
    }
    int h = hour;
    // 12 with 'a' becomes 0 and 3 with 'p' becomes 15, so 3:30 'p' gives 930, the same as 15:30
    // with another marker.
    if (marker == 'a' || marker == 'A') {
        h = hour == 12 ? 0 : hour;
    } else if (marker == 'p' || marker == 'P') {
        h = hour < 12 ? hour + 12 : hour;
    }
    return h * 60 + minute;
}

bool personal(const EventRecord& e) {
    return e.hasType(EventTypeCode::Birthday) || e.hasType(EventTypeCode::WeddingAnniversary) ||
           e.hasType(EventTypeCode::DeathMemorial);
}

// The dates that the event's period uses; the others hold whatever the day of the export was.
std::tuple<int, int, int> usedDate(const EventRecord& e) {
    switch (static_cast<PeriodCode>(e.period)) {
        case PeriodCode::Weekly:
            return {0, e.month, 0};
        case PeriodCode::Monthly:
            return {e.day, 0, 0};
        case PeriodCode::SpecialMonthly:
            return {e.day, e.month, 0};
        case PeriodCode::Yearly:
            // The year counts only for the personal types, and 19 is treated as no year: it
            // compares equal to 0.
            return {e.day, e.month, personal(e) && e.year != 19 ? e.year : 0};
        case PeriodCode::OnceOff:
        case PeriodCode::Recurring:
            break;
    }
    return {e.day, e.month, e.year};
}

}  // namespace

bool isSyncKey(std::string_view text) {
    if (text.empty() || text.size() > kMaxKeyLength) {
        return false;
    }
    for (const char c : text) {
        // The range leaves out blanks and control characters, and also bytes above 127, whether
        // char is signed or not.
        if (c < '!' || c > '~') {
            return false;
        }
    }
    return true;
}

std::optional<std::string> syncKeyOf(const EventRecord& event) {
    std::string key = readField(event.reservedText);
    if (!isSyncKey(key)) {
        return std::nullopt;
    }
    return key;
}

void setSyncKey(EventRecord& event, std::string_view key) {
    // Clearing the whole field first keeps the tail of a longer former key from staying behind the
    // new one.
    event.reservedText.fill(0);
    storeTerminated(event.reservedText, key);
}

std::string syncKeyOfUid(std::string_view uid) {
    if (isSyncKey(uid)) {
        return std::string(uid);
    }
    // A UID that is too long or holds a blank, say, cannot be stored as it is. Its key is computed
    // from the UID alone, so the same UID leads to the same key at each sync.
    return "uid-" + fingerprintHex(fingerprint(uid)) + "-kestal";
}

std::string randomUuid() {
    std::array<unsigned char, 16> bytes{};
    size_t got = 0;
    while (got < bytes.size()) {
        // getrandom may deliver fewer bytes than asked for, so each round continues behind those
        // already there.
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
        }
    }
    // These bits mark a version 4 UUID of the standard variant: 0xff would become 0x4f here and
    // 0xbf in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    // 32 hex digits, 4 hyphens and the terminator.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

uint64_t recordFingerprint(const EventRecord& event) {
    // Records that differ only in these three members get the same fingerprint; the key in
    // reservedText is not cleared.
    EventRecord copy = event;
    copy.reservedByte = 0;
    copy.alignment1 = 0;
    copy.alignment2 = 0;
    std::array<uint8_t, kEventRecordSize> bytes{};
    encodeEventRecord(copy, bytes);
    return wordFingerprint(bytes);
}

// Compares by meaning where recordFingerprint goes by bytes: a duration below 1 equals 1, the sign
// of recurDays is ignored, and fields the event's kind does not use are left out. The keys are not
// compared, so records with different keys can match.
bool sameEvent(const EventRecord& a, const EventRecord& b) {
    const auto fields = [](const EventRecord& e) {
        const bool custom = e.hasType(EventTypeCode::Custom);
        const int start = minutesOfDay(e.startHour, e.startMinute, e.startMarker);
        return std::tuple(
            e.period, e.eventType, usedDate(e), e.warningDays, start,
            start < 0 ? -1 : minutesOfDay(e.endHour, e.endMinute, e.endMarker), e.duration < 1 ? 1 : e.duration,
            e.hasPeriod(PeriodCode::Recurring) ? std::abs(e.recurDays) : 0,
            custom ? std::string(trimBlanks(readField(e.customType))) : std::string(), readField(e.description));
    };
    return fields(a) == fields(b);
}

}  // namespace kestal
