// Where text for a terminal goes (kestal-cli's output, the boot start's questions and reminders
// on a terminal): a file descriptor (standard output or standard error), or a string that a test
// reads. No iostreams: their start (the locale and all its facets) cost more than an agenda's
// own work, and their code was a third of kestal-cli.
//
//   TextOutput out(STDOUT_FILENO);
//   out << "Events: " << 12 << '\n';   // written at flush(), when 16 KB are held, or at the end
#pragma once

#include <string>
#include <string_view>

namespace kestal {

class TextOutput {
public:
    // Text for the file descriptor; with flushEachTime every piece goes out at once (errors).
    explicit TextOutput(int fd, bool flushEachTime = false) : m_fd(fd), m_flushEachTime(flushEachTime) {}
    // Text kept in memory, for str().
    TextOutput() = default;
    ~TextOutput() { flush(); }
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    TextOutput& operator<<(std::string_view text);
    TextOutput& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextOutput& operator<<(long long value);
    TextOutput& operator<<(int value) { return *this << static_cast<long long>(value); }
    TextOutput& operator<<(long value) { return *this << static_cast<long long>(value); }
    TextOutput& operator<<(unsigned long long value);
    TextOutput& operator<<(unsigned value) { return *this << static_cast<unsigned long long>(value); }
    TextOutput& operator<<(unsigned long value) { return *this << static_cast<unsigned long long>(value); }

    // Writes what is held to the file descriptor. A failed write is dropped, as a terminal
    // that went away has no reader to tell.
    void flush();

    // The text held in memory (no file descriptor), and a fresh start of it.
    const std::string& str() const { return m_text; }
    void str(std::string text) { m_text = std::move(text); }

private:
    // Writes the text to the file descriptor, in as many writes as it takes.
    void writeAll(std::string_view text);

    int m_fd = -1;
    bool m_flushEachTime = false;
    std::string m_text;
};

}  // namespace kestal
