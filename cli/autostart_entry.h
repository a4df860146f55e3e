// The login reminder's desktop entry as kestal-cli autostart writes it: the program's own
// autostart entry (resources/kestal-autostart.desktop, built in) with the Exec line naming the
// kestal program by its full path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestal::cli {

// The entry with "Exec=<program> /B", the path quoted and escaped as desktop entries require
// ("/opt/my apps/kestal" gives Exec="/opt/my apps/kestal" /B). Nothing when the path holds a
// character an entry cannot carry (a line break or another control character).
std::optional<std::string> autostartEntry(std::string_view program);

// An entry that hides a system-wide one of the same name.
std::string hiddenAutostartEntry();

}  // namespace kestal::cli
