// Reading what the record_args test program wrote: one record per started program.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kestal::test {

struct LaunchRecord {
    pid_t pid = 0;
    pid_t parent = 0;
    pid_t session = 0;
    pid_t group = 0;
    std::string terminal;  // "-" when not started through the test terminal
    std::vector<std::string> arguments;
};

// The path of the record_args program.
std::string recordArgsProgram();

// Waits until the folder holds `count` records (or the time is up) and returns them all, in no
// particular order.
std::vector<LaunchRecord> waitForRecords(const std::string& folder, size_t count,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Writes a terminal emulator stand-in into the folder: it takes "-e PROGRAM ARGS...", marks the
// program's environment and runs it. Returns its path.
std::string writeTestTerminal(const std::string& folder);

}  // namespace kestal::test
