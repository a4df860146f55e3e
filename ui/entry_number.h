// Numbers typed into entry fields, read the way every dialog reads them: leading blanks are
// skipped, an optional sign is taken, then digits with an optional decimal point and exponent,
// up to the first other character. An empty field, or one without leading digits, reads as 0.
//
//   readEntryNumber(" 12ab") == 12;   readEntryNumber("-3.5") == -3.5;   readEntryNumber("x1") == 0
//   storedNumber(-3.5) == -3;         storedNumber(1e9) == 32767
#pragma once

#include <cstdint>
#include <string_view>

namespace kestal {

// The value of the field's text; checks compare this value.
double readEntryNumber(std::string_view text);

// What is stored of a value: its whole-number part as a 16-bit integer, held at the ends of
// the 16-bit range when it lies beyond them.
int16_t storedNumber(double value);

// Both in one: what a field's text is stored as.
inline int16_t storedEntryNumber(std::string_view text) {
    return storedNumber(readEntryNumber(text));
}

// A whole number read the way atoi reads one: leading blanks, an optional sign, then digits up
// to the first other character; no fraction, no exponent. Held at the ends of the 16-bit range.
//
//   readEntryInteger(" 7") == 7;   readEntryInteger("3x") == 3;   readEntryInteger("1.9") == 1;
//   readEntryInteger("1e2") == 1;  readEntryInteger("-3") == -3;  readEntryInteger("") == 0
int16_t readEntryInteger(std::string_view text);

// True when a field of two characters (a day, a month, an hour, a minute) holds them both,
// counted as characters, not bytes: a dialog's date and time fields then move the focus on, so
// that a date typed in one go ("10201990") lands in its three fields.
bool shortFieldFull(std::string_view utf8);

}  // namespace kestal
