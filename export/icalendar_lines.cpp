// Content lines, folded and escaped; see icalendar_lines.h.
#include "export/icalendar_lines.h"

#include <array>

namespace kestal {
namespace {

constexpr size_t kMaxLineOctets = 75;

bool isBreakAfter(char c) {
    return c == ';' || c == ':' || c == ' ';
}

bool startsUtf8Character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte & 0x80) == 0 || (byte & 0xC0) == 0xC0;
}

// The octets that a TEXT value holds as they are: all but the control characters and the three
// that are escaped.
constexpr std::array<bool, 256> kPlainTextOctets = [] {
    std::array<bool, 256> plain{};
    for (int octet = 0x20; octet < 0x100; ++octet) {
        plain[static_cast<size_t>(octet)] = octet != 0x7F && octet != '\\' && octet != ';' && octet != ',';
    }
    return plain;
}();

bool isPlainTextOctet(char c) {
    return kPlainTextOctets[static_cast<unsigned char>(c)];
}

// Where the next folded line starts in `rest` (the logical line's remainder, its CR LF
// included), or rest.size() when all of it fits.
size_t nextLineStart(std::string_view rest) {
    if (rest.size() < kMaxLineOctets) {
        return rest.size();
    }
    for (size_t at = kMaxLineOctets - 2; at > 0; --at) {
        if (isBreakAfter(rest[at])) {
            return at + 1;
        }
    }
    for (size_t at = kMaxLineOctets - 1; at > 0; --at) {
        if (startsUtf8Character(rest[at])) {
            return at;
        }
    }
    return kMaxLineOctets - 1;
}

// Ends the logical line that begins at out[start] with CR LF, folding it where it is too long.
void endLine(std::string& out, size_t start) {
    out.append("\r\n");
    if (out.size() - start < kMaxLineOctets) {
        return;  // most lines fit as they are
    }
    const std::string line = out.substr(start);
    out.resize(start);
    std::string_view rest = line;
    for (bool first = true; !rest.empty(); first = false) {
        size_t next = nextLineStart(rest);
        // A break between the CR and the LF would end a line in a bare CR: the line keeps both.
        if (next == rest.size() - 1) {
            next = rest.size();
        }
        if (!first) {
            out.append("\r\n ");
        }
        out.append(rest.substr(0, next));
        rest.remove_prefix(next);
    }
}

}  // namespace

void appendEscapedText(std::string& out, std::string_view utf8) {
    for (size_t at = 0; at < utf8.size();) {
        size_t plainEnd = at;
        while (plainEnd < utf8.size() && isPlainTextOctet(utf8[plainEnd])) {
            ++plainEnd;
        }
        out.append(utf8.substr(at, plainEnd - at));
        if (plainEnd == utf8.size()) {
            return;
        }
        const char c = utf8[plainEnd];
        if (c == '\\' || c == ';' || c == ',') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\t') {
            out.push_back(c);
        }  // any other control character is left out
        at = plainEnd + 1;
    }
}

void appendContentLine(std::string& out, std::string_view nameAndParameters, std::string_view value) {
    // Most lines fit as they are: made whole, then appended at once.
    if (nameAndParameters.size() + value.size() + 3 < kMaxLineOctets) {
        char line[kMaxLineOctets];
        char* at = line + nameAndParameters.copy(line, nameAndParameters.size());
        *at++ = ':';
        at += value.copy(at, value.size());
        *at++ = '\r';
        *at++ = '\n';
        out.append(line, at);
        return;
    }
    const size_t start = out.size();
    out.append(nameAndParameters).append(":").append(value);
    endLine(out, start);
}

void appendTextLine(std::string& out, std::string_view nameAndParameters, std::string_view utf8) {
    const size_t start = out.size();
    out.append(nameAndParameters).append(":");
    appendEscapedText(out, utf8);
    endLine(out, start);
}

std::string escapedText(std::string_view utf8) {
    std::string out;
    appendEscapedText(out, utf8);
    return out;
}

}  // namespace kestal
