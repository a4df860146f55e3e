// The login reminder's desktop entry; see autostart_entry.h.
#include "cli/autostart_entry.h"

#include "shell/program_files.h"

namespace kestal::cli {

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

void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::string autostartTemplateFile() {
    return programDataFile("kestal-autostart.desktop");
}

std::optional<std::string> autostartEntry(std::string_view templateText, std::string_view program) {
    const std::optional<std::string> argument = execArgument(program);
    if (!argument) {
        return std::nullopt;
    }
    std::string entry;
    forEachLine(templateText, [&](std::string_view line) {
        if (line.starts_with("Exec=")) {
            entry += "Exec=" + *argument + " /B";
        } else {
            entry += line;
        }
        entry += '\n';
    });
    return entry;
}

std::string hiddenAutostartEntry() {
    return "[Desktop Entry]\nType=Application\nName=Kestal Reminders\nHidden=true\n";
}

}  // namespace kestal::cli
