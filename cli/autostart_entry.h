// The login reminder's desktop entry as kestal-cli autostart writes it: the program's own
// autostart entry (resources/kestal-autostart.desktop, installed in share/kestal) with the Exec
// line naming the kestal program by its full path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestal::cli {

// Calls `line` with each line of `text`, without its end ('\n').
void forEachLine(std::string_view text, const std::function<void(std::string_view)>& line);

// The file of the program's autostart entry: share/kestal/kestal-autostart.desktop when
// installed, beside the program in the build tree.
std::string autostartTemplateFile();

// templateText, the program's entry, with "Exec=<program> /B", the path quoted and escaped as desktop entries require
// ("/opt/my apps/kestal" gives Exec="/opt/my apps/kestal" /B). Nothing when the path holds a
// character an entry cannot carry (a line break or another control character).
std::optional<std::string> autostartEntry(std::string_view templateText, std::string_view program);

// An entry that hides a system-wide one of the same name.
std::string hiddenAutostartEntry();

}  // namespace kestal::cli
