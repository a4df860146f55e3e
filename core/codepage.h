// Conversion between the event file's single-byte code page (IBM 850) and UTF-8.
// Records keep their text as code page 850 bytes; text crosses into the user interface,
// the exports, the saved-events file and program command lines as UTF-8.
//
//   toUtf8("\x81") == "ü";   fromUtf8("ü") == "\x81";   fromUtf8("€") == "?"
#pragma once

#include <string>
#include <string_view>

namespace kestal {

// Code page 850 bytes to UTF-8. Every byte has a character, so this never fails.
std::string toUtf8(std::string_view cp850);

// Whether the text is plain ASCII, which is the same bytes in code page 850 and UTF-8.
bool isAscii(std::string_view text);

// UTF-8 to code page 850 bytes. A character that code page 850 lacks, and every byte of
// text that is not valid UTF-8, becomes '?'.
std::string fromUtf8(std::string_view utf8);

}  // namespace kestal
