// Reading the record_args program's files; see launch_records.h.
#include "tests/scheduler/launch_records.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_dir.h"

namespace kestal::test {
namespace {

// Collects what started programs wrote into a folder and writes the script that plays the
// terminal. waitForRecords polls this listing until enough files are there, then lists again and
// has readRecord parse each file. Files ending in .partial are passed over, so a record still
// being written is neither counted nor read.
std::vector<std::filesystem::path> finishedRecords(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".partial") {
            paths.push_back(entry.path());
        }
    }
    return paths;
}

// The first line holds five fields parted by blanks. Each argument after it is closed by a NUL,
// not just separated by one, so an empty argument still counts and nothing after the line means no
// arguments.
LaunchRecord readRecord(const std::filesystem::path& path) {
    const auto bytes = readBytes(path.string());
    const std::string text(bytes.begin(), bytes.end());
    const size_t lineEnd = text.find('\n');
    LaunchRecord record;
    std::istringstream header(text.substr(0, lineEnd));
    header >> record.pid >> record.parent >> record.session >> record.group >> record.terminal;
    size_t start = lineEnd + 1;
    while (start < text.size()) {
        const size_t end = text.find('\0', start);
        record.arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return record;
}

}  // namespace

std::string recordArgsProgram() {
    return KESTAL_RECORD_ARGS_PROGRAM;
}

std::vector<LaunchRecord> waitForRecords(const std::string& folder, size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (finishedRecords(folder).size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<LaunchRecord> records;
    // When time runs out this returns fewer than count, and it can return more, so callers check
    // the size.
    for (const auto& path : finishedRecords(folder)) {
        records.push_back(readRecord(path));
    }
    return records;
}

std::string writeTestTerminal(const std::string& folder) {
    const std::string path = folder + "/test-terminal";
    // exec keeps the process id, so the recorded program is still the process started as the
    // terminal.
    std::ofstream(path) << "#!/bin/sh\n[ \"$1\" = \"-e\" ] || exit 3\nshift\nKESTAL_VIA_TERMINAL=yes exec \"$@\"\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

}  // namespace kestal::test
