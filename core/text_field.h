// Text fields of the fixed records: terminated fields (text and a NUL inside a fixed width)
// and padded fields (text filled with blanks to the width). Every record reads and stores its
// text through these helpers, so the rules live in one place.
//
//   std::array<char, 5> f{'a', 'b', '\0', 'x', 'y'};
//   // readField(f) == "ab"; a field with no NUL reads its whole width
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestal {

// The text of a field: its bytes up to the first NUL or the full width, whichever comes first.
std::string readField(std::span<const char> field);
// The same text as a view of the field's own bytes, for readers that only look at it.
std::string_view fieldView(std::span<const char> field);

// Stores text into a terminated field: at most width - 1 bytes and a NUL. Bytes after the NUL
// are left as they were, as the stored files have always had them.
void storeTerminated(std::span<char> field, std::string_view text);

// Stores text into a padded field: at most width bytes, the rest filled with blanks.
void storePadded(std::span<char> field, std::string_view text);

// The text without leading and trailing blanks (user entries are stored this way).
std::string_view trimBlanks(std::string_view text);

// The text without trailing blanks (what a field shows to the user).
std::string_view dropTrailingBlanks(std::string_view text);

}  // namespace kestal
