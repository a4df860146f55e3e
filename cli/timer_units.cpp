// The daily check's units; see timer_units.h.
#include "cli/timer_units.h"

#include "cli/autostart_entry.h"
#include "shell/program_files.h"

namespace kestal::cli {
namespace {

// The template's lines, with the line that starts with `key` replaced by `replacement`.
std::string replaceLine(std::string_view templateText, std::string_view key, const std::string& replacement) {
    std::string unit;
    forEachLine(templateText, [&](std::string_view line) {
        unit += line.starts_with(key) ? std::string_view(replacement) : line;
        unit += '\n';
    });
    return unit;
}

// A path as the first word of a unit's command line: quoted when it holds a blank or a quote,
// with backslash and quote escaped; '%' (specifiers) and '$' (variables) doubled.
std::optional<std::string> commandWord(std::string_view path) {
    std::string word;
    bool quote = false;
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
        quote = quote || c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\' || c == ';';
        if (c == '\\' || c == '"') {
            word += '\\';
        }
        word += c;
        if (c == '%' || c == '$') {
            word += c;
        }
    }
    return quote ? "\"" + word + "\"" : word;
}

}  // namespace

std::string timerTemplateFile() {
    return programDataFile(kTimerUnitName);
}

std::string serviceTemplateFile() {
    return programDataFile(kServiceUnitName);
}

std::string alertsTemplateFile() {
    return programDataFile(kAlertsUnitName);
}

std::string timerUnit(std::string_view templateText, const TimeOfDay& time) {
    return replaceLine(templateText, "OnCalendar=", "OnCalendar=*-*-* " + formatTimeOfDay(time) + ":00");
}

std::optional<std::string> serviceUnit(std::string_view templateText, std::string_view program) {
    const std::optional<std::string> word = commandWord(program);
    if (!word) {
        return std::nullopt;
    }
    return replaceLine(templateText, "ExecStart=", "ExecStart=" + *word + " /B");
}

std::optional<std::string> alertsUnit(std::string_view templateText, std::string_view cli) {
    const std::optional<std::string> word = commandWord(cli);
    if (!word) {
        return std::nullopt;
    }
    return replaceLine(templateText, "ExecStart=", "ExecStart=" + *word + " reminders watch");
}

}  // namespace kestal::cli
