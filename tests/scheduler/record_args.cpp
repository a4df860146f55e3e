// A program that the launcher tests start: it writes what it was given into a file of its own
// in $KESTAL_RECORD_DIR (named by its process id, written whole), then waits
// $KESTAL_RECORD_LINGER seconds when that is set.
//
// The file: "pid ppid sid pgid terminal\n" (terminal: $KESTAL_VIA_TERMINAL or "-"), then each
// argument after argv[0] followed by a NUL.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* folder = std::getenv("KESTAL_RECORD_DIR");
    if (folder == nullptr) {
        return 2;
    }
    const char* terminal = std::getenv("KESTAL_VIA_TERMINAL");
    std::string text = std::to_string(getpid()) + " " + std::to_string(getppid()) + " " + std::to_string(getsid(0)) +
                       " " + std::to_string(getpgrp()) + " " + (terminal != nullptr ? terminal : "-") + "\n";
    for (int i = 1; i < argc; ++i) {
        text += argv[i];
        text += '\0';
    }
    const std::string path = std::string(folder) + "/" + std::to_string(getpid());
    const std::string partial = path + ".partial";
    FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) {
        return 3;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    std::rename(partial.c_str(), path.c_str());
    if (const char* linger = std::getenv("KESTAL_RECORD_LINGER")) {
        sleep(static_cast<unsigned>(std::atoi(linger)));
    }
    return 0;
}
