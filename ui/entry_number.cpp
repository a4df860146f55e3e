// Reading numbers from entry fields; see entry_number.h.
#include "ui/entry_number.h"

#include <algorithm>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kestal {

namespace {

// Turns the text of entry fields into numbers the dialogs can check and store. readEntryNumber
// scans the numeric start of the text by hand and leaves only the conversion to from_chars, while
// readEntryInteger gathers whole digits itself. Neither reports an error: text without digits
// gives 0. storedNumber is the last step towards a 16-bit field, cutting off the fraction and
// holding the value within range.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double readEntryNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    const size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const size_t digitsBegin = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    // Digits on either side of the point are enough: "5." reads as 5 and ".5" as 0.5, while "-" or
    // "." alone gives 0.
    bool anyDigit = i > digitsBegin;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        anyDigit = anyDigit || i > fraction;
    }
    if (!anyDigit) {
        return 0;
    }
    // An exponent counts only when digits follow it; "12e" reads as 12.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const size_t exponentDigits = j;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
        }
        if (j > exponentDigits) {
            i = j;
        }
    }
    // from_chars takes no leading '+'.
    std::string number(text.substr(begin, i - begin));
    if (number.front() == '+') {
        number.erase(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: far beyond any field's range either way.
        const bool negative = number.front() == '-';
        // from_chars leaves value untouched when the number is out of range, so the result is
        // chosen here: "1e-400" gives 0 and "-1e400" the most negative double.
        const bool tiny =
            number.find_first_of("eE") != std::string::npos && number[number.find_first_of("eE") + 1] == '-';
        return tiny ? 0 : (negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max());
    }
    (void)end;
    return value;
}

int16_t readEntryInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    // Stopping once the value passes 32768 keeps it from overflowing: "99999999" ends at 99999,
    // which storedNumber holds at 32767.
    for (; i < text.size() && isDigit(text[i]) && value <= std::numeric_limits<int16_t>::max() + 1L; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return storedNumber(static_cast<double>(negative ? -value : value));
}

int16_t storedNumber(double value) {
    const double whole = std::trunc(value);
    // The range is tested on the double, because converting one that does not fit to int16_t is
    // undefined.
    if (whole >= std::numeric_limits<int16_t>::max()) {
        return std::numeric_limits<int16_t>::max();
    }
    if (whole <= std::numeric_limits<int16_t>::min()) {
        return std::numeric_limits<int16_t>::min();
    }
    return static_cast<int16_t>(whole);
}

bool shortFieldFull(std::string_view utf8) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
    // once.
    return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }) >= 2;
}

}  // namespace kestal
