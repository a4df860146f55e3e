// The look for a calendar that holds nothing to import; see icalendar_nothing_to_import.h.
#include "import/icalendar_nothing_to_import.h"

#include <algorithm>
#include <array>

#include "import/icalendar_file.h"

namespace kestal {
namespace {

constexpr std::string_view kCalendar = "VCALENDAR";
constexpr std::string_view kZone = "VTIMEZONE";

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// A property's first line: a name, neither BEGIN nor END in any case, then parameters and a ':'.
bool isPropertyLine(std::string_view line) {
    const size_t nameEnd =
        static_cast<size_t>(std::find_if_not(line.begin(), line.end(), isNameCharacter) - line.begin());
    if (nameEnd == 0 || nameEnd == line.size() || (line[nameEnd] != ':' && line[nameEnd] != ';') ||
        line.find(':', nameEnd) == std::string_view::npos) {
        return false;
    }
    const std::string_view name = line.substr(0, nameEnd);
    return !sameICalendarName(name, "BEGIN") && !sameICalendarName(name, "END");
}

enum class Look {
    Nothing,     // the whole calendar read: nothing to import
    NotPassed,   // a line the look does not pass
    Unfinished,  // every line passed, and the calendar has not ended
};

Look look(std::string_view text) {
    // The components open around the line: the calendar, a zone, an observance.
    std::array<std::string_view, 3> open{};
    size_t depth = 0;
    bool ended = false;        // END:VCALENDAR was read
    bool mayContinue = false;  // the line before was a property, whose value may go on
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (ended || line.empty() || line.find('\r') != std::string_view::npos) {
            // After the calendar's end, blank lines and stray CRs: the parser's to judge.
            return Look::NotPassed;
        }
        if (depth == 0) {
            if (line != "BEGIN:VCALENDAR") {
                return Look::NotPassed;
            }
            open[depth++] = kCalendar;
            mayContinue = false;
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t') {
            if (!mayContinue) {
                return Look::NotPassed;  // a BEGIN or END line folded
            }
            continue;
        }
        mayContinue = false;
        if (line.starts_with("BEGIN:")) {
            const std::string_view name = line.substr(6);
            const bool zone = name == kZone && open[depth - 1] == kCalendar;
            const bool observance = (name == "STANDARD" || name == "DAYLIGHT") && open[depth - 1] == kZone;
            if (!zone && !observance) {
                return Look::NotPassed;  // an event, a to-do, any other component
            }
            open[depth++] = zone ? kZone : name;
        } else if (line.starts_with("END:")) {
            if (line.substr(4) != open[depth - 1]) {
                return Look::NotPassed;
            }
            ended = --depth == 0;
        } else if (isPropertyLine(line)) {
            mayContinue = true;
        } else {
            return Look::NotPassed;
        }
    }
    return ended ? Look::Nothing : Look::Unfinished;
}

}  // namespace

bool holdsNothingToImport(std::string_view text) {
    return look(text) == Look::Nothing;
}

bool mayHoldNothingToImport(std::string_view start) {
    // Up to its last whole line: the one it cuts may go on.
    const size_t lastBreak = start.rfind('\n');
    return lastBreak == std::string_view::npos || look(start.substr(0, lastBreak + 1)) != Look::NotPassed;
}

}  // namespace kestal
