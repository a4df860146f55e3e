// The bounds of an iCalendar text before it is parsed; see icalendar_bounds.h.
#include "import/icalendar_bounds.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kestal {
namespace {

// What of a logical line is kept to be read: names, BEGIN and END, and a zone's rules are short;
// a longer line is only measured.
constexpr size_t kKeptLineBytes = 4096;
constexpr double kSecondsPerYear = 31556952;  // the Gregorian year's mean

// Only the text's letters are raised to capitals, so `name` must be given in capitals. It is a
// test of the beginning alone: "DTSTART" also matches "dtstart;TZID=X:20260101T000000", which lets
// a property be found whatever parameters follow its name.
bool startsWithName(std::string_view text, std::string_view name) {
    return text.size() >= name.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
               return a == std::toupper(static_cast<unsigned char>(b));
           });
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::toupper(c); });
    return result;
}

// The value after the property's name and parameters.
std::string_view valueOf(std::string_view line) {
    const size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
}

// Reads digits up to the first character that is not one, so "2SU" gives 2. Text without a leading
// number, or with one too large for an int, gives `fallback`. A minus sign is read too, which is
// why callers that need a positive number clamp the result.
int leadingNumber(std::string_view text, int fallback) {
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end != text.data() ? number : fallback;
}

double frequencySeconds(std::string_view frequency) {
    struct Frequency {
        std::string_view name;
        double seconds;
    };
    static constexpr Frequency kFrequencies[] = {{"SECONDLY", 1},
                                                 {"MINUTELY", 60},
                                                 {"HOURLY", 3600},
                                                 {"DAILY", 86400},
                                                 {"WEEKLY", 604800},
                                                 {"MONTHLY", kSecondsPerYear / 12},
                                                 {"YEARLY", kSecondsPerYear}};
    for (const Frequency& f : kFrequencies) {
        if (frequency == f.name) {
            return f.seconds;
        }
    }
    // Zero stands for an unknown frequency; ruleChanges() tests for it before it divides by the
    // seconds.
    return 0;
}

// How many changes one RRULE of a zone's observance gives from the year it starts to the last
// year a zoned time is followed. A rule without a frequency the parser knows gives none.
double ruleChanges(std::string_view rule, int startYear) {
    // The changes are estimated from the rule's parts, not by walking its dates, so a rule that
    // repeats every second costs no more time than a yearly one. Example:
    // FREQ=YEARLY;BYMONTH=10;UNTIL=20061029 from 1996 spans 11 years and gives 11 changes.
    double seconds = 0;
    double interval = 1;
    double perPeriod = 1;
    // Negative means that the rule has no COUNT; a COUNT of 0 is a real limit and gives no
    // changes.
    double count = -1;
    int endYear = kLastZonedYear;
    size_t at = 0;
    while (at <= rule.size()) {
        size_t end = rule.find(';', at);
        if (end == std::string_view::npos) {
            end = rule.size();
        }
        // `name` and `value` below are views into this string, so they hold only until the end of
        // this turn of the loop.
        const std::string part = upper(rule.substr(at, end - at));
        const size_t equals = part.find('=');
        const std::string_view name = std::string_view(part).substr(0, equals);
        const std::string_view value =
            equals == std::string::npos ? std::string_view() : std::string_view(part).substr(equals + 1);
        if (name == "FREQ") {
            seconds = frequencySeconds(value);
        } else if (name == "INTERVAL") {
            interval = std::max(1, leadingNumber(value, 1));
        } else if (name == "COUNT") {
            count = std::max(0, leadingNumber(value, 0));
        } else if (name == "UNTIL") {
            // Only the year of UNTIL counts, and it can shorten the span but never carry it past
            // kLastZonedYear.
            endYear = std::min(endYear, leadingNumber(value.substr(0, 4), kLastZonedYear));
        } else if (name.starts_with("BY")) {
            // Each list multiplies the changes of one period by its number of entries:
            // BYMONTH=3,10;BYDAY=1SU,2SU gives 2 * 2 = 4.
            perPeriod *= static_cast<double>(std::count(value.begin(), value.end(), ',') + 1);
        }
        at = end + 1;
    }
    if (seconds == 0) {
        return 0;
    }
    // Both the first and the last year count, and a rule that starts after its end year spans
    // none.
    const double years = std::max(0, endYear - startYear + 1);
    // Worked out in double because a rule by the second over a century already gives more than
    // three thousand million changes, too many for a 32-bit int.
    const double changes = std::ceil(years * kSecondsPerYear / (seconds * interval)) * perPeriod;
    return count >= 0 ? std::min(count, changes) : changes;
}

// One STANDARD or DAYLIGHT part of a VTIMEZONE, read as far as its END.
struct Observance {
    // Without a readable DTSTART the rules count from year 1, the longest span rather than none.
    int startYear = 1;
    std::vector<std::string> rules;
    double dates = 0;
    double changes() const {
        double total = 1 + dates;  // its DTSTART and its RDATEs
        for (const std::string& rule : rules) {
            total += ruleChanges(rule, startYear);
        }
        return total;
    }
};

// Keeps the running counts of the whole text. line() must be given the logical lines in file
// order, since BEGIN and END move the depth by which an observance is recognised; verdict() is
// asked after the last one.
class Scanner {
public:
    // One logical line (unfolded), of `length` bytes, of which `kept` holds the first ones,
    // beginning on physical line `number`.
    void line(std::string_view kept, size_t length, size_t commas, size_t number) {
        // Measured by `length`, as `kept` may be cut short. Line numbers start at 1, so 0 means
        // that no line was too long yet, and only the first such line is remembered.
        if (length > kMaxICalendarLineBytes && m_longLine == 0) {
            m_longLine = number;
            m_longLineBytes = length;
        }
        if (startsWithName(kept, "BEGIN:")) {
            begin(upper(valueOf(kept)), number);
        } else if (startsWithName(kept, "END:")) {
            // The name after END is not compared: each END closes the innermost open component.
            end();
        } else if (m_observance) {
            if (startsWithName(kept, "DTSTART")) {
                m_observance->startYear = leadingNumber(valueOf(kept).substr(0, 4), 1);
            } else if (startsWithName(kept, "RRULE")) {
                // Kept as text until the observance ends, because the DTSTART that gives the start
                // year may come after the rule.
                m_observance->rules.emplace_back(valueOf(kept));
            } else if (startsWithName(kept, "RDATE")) {
                // The commas are those of the full line, so a list that runs past the kept bytes
                // is still counted whole: two commas make three dates.
                m_observance->dates += static_cast<double>(commas + 1);
            }
        }
    }

    // An empty string means that every bound is kept. When several are broken, only the first in
    // this order is told.
    std::string verdict() const {
        if (m_deepLine != 0) {
            return "The file's components nest more than " + std::to_string(kMaxICalendarDepth) + " deep (line " +
                   std::to_string(m_deepLine) + "): it is not read.";
        }
        if (m_longLine != 0) {
            return "Line " + std::to_string(m_longLine) + " of the file is " + std::to_string(m_longLineBytes) +
                   " bytes long; at most " + std::to_string(kMaxICalendarLineBytes) + " are read.";
        }
        if (m_events > kMaxICalendarComponents) {
            return "The file holds " + std::to_string(m_events) + " events; at most " +
                   std::to_string(kMaxICalendarComponents) + " are read at once.";
        }
        if (m_all > kMaxICalendarAllComponents) {
            return "The file holds " + std::to_string(m_all) + " components; at most " +
                   std::to_string(kMaxICalendarAllComponents) + " are read at once.";
        }
        if (m_zones > kMaxICalendarTimeZones) {
            return "The file holds " + std::to_string(m_zones) + " time zones; at most " +
                   std::to_string(kMaxICalendarTimeZones) + " are read at once.";
        }
        if (m_changes > kMaxTimeZoneChanges) {
            return "The file's time zones change more than " + std::to_string(static_cast<long>(kMaxTimeZoneChanges)) +
                   " times up to the year " + std::to_string(kLastZonedYear) +
                   " (a rule repeats too often): it is not read.";
        }
        return {};
    }

private:
    void begin(const std::string& name, size_t number) {
        ++m_depth;
        ++m_all;
        if (m_depth > kMaxICalendarDepth && m_deepLine == 0) {
            m_deepLine = number;
        }
        if (name == "VEVENT" || name == "VTODO" || name == "VJOURNAL") {
            ++m_events;
        } else if (name == "VTIMEZONE") {
            ++m_zones;
            // An observance counts only directly inside its zone: with VCALENDAR at depth 1 and
            // VTIMEZONE at 2, STANDARD must be at 3.
            m_zoneDepth = m_depth;
        } else if ((name == "STANDARD" || name == "DAYLIGHT") && m_zoneDepth != 0 && m_depth == m_zoneDepth + 1) {
            m_observance = Observance{};
        }
    }

    void end() {
        // An END with nothing open is ignored, so the depth never falls below 0.
        if (m_depth == 0) {
            return;
        }
        // Both comparisons need the depth of the component being closed, so they come before the
        // depth is lowered.
        if (m_observance && m_depth == m_zoneDepth + 1) {
            m_changes += m_observance->changes();
            m_observance.reset();
        }
        if (m_depth == m_zoneDepth) {
            m_zoneDepth = 0;
        }
        --m_depth;
    }

    int m_depth = 0;
    int m_all = 0;
    int m_events = 0;
    int m_zones = 0;
    int m_zoneDepth = 0;  // the depth of the VTIMEZONE being read, 0 outside one
    std::optional<Observance> m_observance;
    double m_changes = 0;
    size_t m_deepLine = 0;
    size_t m_longLine = 0;
    size_t m_longLineBytes = 0;
};

}  // namespace

// Joins folded lines in one pass and hands each logical line to the scanner, holding no more than
// its first kKeptLineBytes bytes in memory however long it is.
std::string checkICalendarBounds(std::string_view text) {
    Scanner scanner;
    std::string kept;
    size_t length = 0;
    size_t commas = 0;
    size_t number = 0;  // the physical line the logical one began on
    size_t physical = 0;
    bool open = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view piece = text.substr(at, end - at);
        if (!piece.empty() && piece.back() == '\r') {
            piece.remove_suffix(1);
        }
        ++physical;
        const bool folded = !piece.empty() && (piece[0] == ' ' || piece[0] == '\t');
        // A line that begins with a blank or tab continues the open one without that character:
        // "SUMM" and " ARY:x" become "SUMMARY:x", 9 bytes long. With no line open yet, it starts
        // one itself.
        if (folded && open) {
            piece.remove_prefix(1);
        } else {
            if (open) {
                scanner.line(kept, length, commas, number);
            }
            kept.clear();
            length = 0;
            commas = 0;
            number = physical;
            open = true;
        }
        // Length and commas grow with every piece, even once `kept` is full; line breaks and fold
        // blanks are not counted.
        length += piece.size();
        commas += static_cast<size_t>(std::count(piece.begin(), piece.end(), ','));
        if (kept.size() < kKeptLineBytes) {
            kept.append(piece.substr(0, kKeptLineBytes - kept.size()));
        }
        at = end + 1;
    }
    // A logical line is handed on only when the next one begins, so the last is still waiting
    // here.
    if (open) {
        scanner.line(kept, length, commas, number);
    }
    return scanner.verdict();
}

}  // namespace kestal
