// Reading the help library's text.
#include "uilayer/help_library.h"

#include <charconv>

namespace kestal {
namespace {
// Turns a library's text into panels in a single pass over its lines. The flag open tells whether
// the last panel in the vector is still taking text. A ".panel" line closes that panel through
// finish before a new one is started, and the end of the text closes the last.
void finish(std::vector<HelpPanel>& panels, bool open) {
    if (!open || panels.empty()) {
        return;
    }
    std::string& text = panels.back().text;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
}
}  // namespace

std::vector<HelpPanel> parseHelpLibrary(std::string_view text) {
    std::vector<HelpPanel> panels;
    bool open = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.starts_with('#')) {
            continue;
        }
        if (line.starts_with(".panel ")) {
            finish(panels, open);
            std::string_view rest = line.substr(7);
            int number = 0;
            const auto [ptr, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
            // from_chars skips no leading spaces and reports an error for a number too large for
            // int. Either way open turns false, so the lines that follow are dropped and not added
            // to the panel before.
            open = error == std::errc() && number > 0;
            if (open) {
                rest.remove_prefix(size_t(ptr - rest.data()));
                while (rest.starts_with(' ')) {
                    rest.remove_prefix(1);
                }
                panels.push_back({number, std::string(rest), {}});
            }
            continue;
        }
        if (open) {
            panels.back().text.append(line).append("\n");
        }
    }
    finish(panels, open);
    return panels;
}

}  // namespace kestal
