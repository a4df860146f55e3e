// What the commands that hook Kestal into the desktop (autostart, reminders) share: the kestal
// program they name, and the user's files they write.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_context.h"

namespace kestal::cli {

// The absolute folders of a colon-separated list ($XDG_CONFIG_DIRS, $PATH).
std::vector<std::string_view> folders(std::string_view list);

// The kestal program: beside this kestal-cli when installed, in the build tree's app/ folder
// when run from there, else the first on PATH.
std::optional<std::filesystem::path> findProgram();

// The first executable `name` on $PATH.
std::optional<std::filesystem::path> findOnPath(std::string_view name);

// What a switch of the desktop (autostart, reminders) does for each of its words.
struct SwitchCommands {
    std::function<int(const std::optional<std::string>& database)> on;  // on [--database FILE]
    std::function<int()> off;
    std::function<int()> status;
};

// Runs `on [--database FILE] | off | status` from the arguments after the command's name; a
// missing or unknown word, or --database beside off or status, is the usage status.
int runSwitch(Context& context, Arguments& args, const SwitchCommands& commands);

// Writes the file whole (making its folder); false after telling why on standard error.
bool writeUserFile(Context& context, const std::filesystem::path& path, const std::string& text);

}  // namespace kestal::cli
