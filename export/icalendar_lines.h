// The content lines of an iCalendar text (RFC 5545, section 3.1): a property's name, its
// parameters and its value on one logical line ending in CR LF, folded so that no line holds
// more than 75 octets, and TEXT values escaped.
//
//   std::string out;
//   appendTextLine(out, "SUMMARY", "Lunch, then; a walk");
//   // out == "SUMMARY:Lunch\\, then\\; a walk\r\n"
//
// A long line is broken after the last ';', ':' or blank among its first 74 octets, else
// before the last UTF-8 character that starts within them, and goes on on the next line after
// one blank; the line break (CR LF) is never split.
#pragma once

#include <string>
#include <string_view>

namespace kestal {

// "NAME:VALUE" (nameAndParameters may carry ";PARAM=..."), folded, with its CR LF, appended to out.
void appendContentLine(std::string& out, std::string_view nameAndParameters, std::string_view value);

// The same with a TEXT value, escaped as escapedText() does.
void appendTextLine(std::string& out, std::string_view nameAndParameters, std::string_view utf8);

// A TEXT value as the file holds it: backslash, semicolon and comma escaped with a backslash, a
// line feed as "\n"; a tab stays; the other control characters, which a TEXT value cannot hold,
// are left out.
std::string escapedText(std::string_view utf8);
// The same appended to out, for a value that goes on more than one line.
void appendEscapedText(std::string& out, std::string_view utf8);

}  // namespace kestal
