// The login reminder's desktop entry; see autostart_entry.h.
#include "cli/autostart_entry.h"

#include <sstream>

namespace kestal::cli {

// resources/kestal-autostart.desktop, as the build wrote it into this unit's neighbour.
extern const char* const kAutostartTemplate;

namespace {

// A path as one argument of an Exec line: quoted when it holds a reserved character, with the
// characters that quoting leaves special escaped by a backslash; then, since the line is a
// string value, every backslash doubled, and '%' written as "%%" (field codes).
std::optional<std::string> execArgument(std::string_view path) {
    constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`=";
    bool quote = false;
    std::string quoted;
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
        quote = quote || kReserved.find(c) != std::string_view::npos;
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c == '%' ? "%%" : std::string(1, c);
    }
    if (!quote) {
        return std::string(path).find('%') == std::string::npos ? std::string(path) : quoted;
    }
    std::string escaped = "\"";
    for (char c : quoted) {
        escaped += c == '\\' ? "\\\\" : std::string(1, c);
    }
    return escaped + "\"";
}

}  // namespace

std::optional<std::string> autostartEntry(std::string_view program) {
    const std::optional<std::string> argument = execArgument(program);
    if (!argument) {
        return std::nullopt;
    }
    std::stringstream in{std::string(kAutostartTemplate)};
    std::string entry;
    for (std::string line; std::getline(in, line);) {
        entry += line.starts_with("Exec=") ? "Exec=" + *argument + " /B" : line;
        entry += '\n';
    }
    return entry;
}

std::string hiddenAutostartEntry() {
    return "[Desktop Entry]\nType=Application\nName=Kestal Reminders\nHidden=true\n";
}

}  // namespace kestal::cli
