// Who an event is across the database and the calendar folder. A synced event keeps its key in
// the record's reservedText, which every copy, move and swap carries and nothing else reads, so
// a database that is never synced never changes. The key of an event made here is a random
// UUID, which is also the UID of its file in the folder; an event that came from the folder
// keeps its file's UID as its key when the UID fits the field (49 printable ASCII characters
// without blanks), and otherwise a key made from the UID's fingerprint:
//
//   syncKeyOfUid("9b2f0d6e-...-5c1a")                  == "9b2f0d6e-...-5c1a"
//   syncKeyOfUid("040000008200E00074C5B7101A82E008...") == "uid-3f1c...-kestal" (a fixed text)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"

namespace kestal {

// A text that can stand as a key: 1 to 49 characters from '!' to '~'.
bool isSyncKey(std::string_view text);

// The key an event holds; std::nullopt when its reservedText holds no key.
std::optional<std::string> syncKeyOf(const EventRecord& event);
void setSyncKey(EventRecord& event, std::string_view key);

// The key of a folder item with this UID (see above).
std::string syncKeyOfUid(std::string_view uid);

// A random version-4 UUID in lower case, 36 characters.
std::string randomUuid();

// The fingerprint of what the record holds: its 174 bytes as saved, the meaningless reserved and
// alignment bytes left out.
uint64_t recordFingerprint(const EventRecord& event);

// The same event as far as a calendar tells: period, type, dates the period uses, times,
// length, warning days and texts, with the keys left out. Two records that the folder's files
// carry this far compare equal.
bool sameEvent(const EventRecord& a, const EventRecord& b);

}  // namespace kestal
