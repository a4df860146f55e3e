// The help library: a text file of numbered panels, "Kestal.hlp" beside the program.
//
//   # A comment line.
//   .panel 5003 The Main Window
//   Text of the panel; blank lines separate paragraphs.
//   .panel 5027 Utilities
//   ...
//
// A line ".panel N TITLE" starts panel N; the lines up to the next such line are its text.
// Lines before the first panel and lines starting with "#" are ignored. The panels keep file
// order, which is the order of the library's contents.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestal {

struct HelpPanel {
    int number = 0;
    std::string title;
    std::string text;  // trailing blank lines removed
};

// The panels of a library's text; a ".panel" line without a valid number starts no panel, and
// its text is dropped with it.
std::vector<HelpPanel> parseHelpLibrary(std::string_view text);

}  // namespace kestal
