// Content lines, folded and escaped; see icalendar_lines.h.
#include "export/icalendar_lines.h"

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

}  // namespace

void appendContentLine(std::string& out, std::string_view nameAndParameters, std::string_view value) {
    std::string line;
    line.reserve(nameAndParameters.size() + value.size() + 3);
    line.append(nameAndParameters).append(":").append(value).append("\r\n");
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

std::string escapedText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (const char c : utf8) {
        switch (c) {
            case '\\':
            case ';':
            case ',':
                out.push_back('\\');
                out.push_back(c);
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\t':
                out.push_back(c);
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                    out.push_back(c);
                }
        }
    }
    return out;
}

}  // namespace kestal
