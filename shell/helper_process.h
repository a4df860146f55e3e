// A helper program run as a child process whose output the caller reads in full: started with
// an argument vector (never a shell), standard input from /dev/null, standard output and error
// each into a pipe. The caller polls it from its own loop (a window's, which must keep drawing),
// and may end it at any time: the child is then killed and collected, and leaves no zombie.
//
//   HelperProcess child;
//   if (!child.start({helper, "read", "ics", path})) { ...child.startError()... }
//   while (!child.poll(std::chrono::milliseconds(20))) { ...keep the window alive... }
//   if (child.succeeded()) { ...child.output()... } else { ...child.endText()... }
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace kestal {

class HelperProcess {
public:
    HelperProcess() = default;
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;
    // A child still running is killed.
    ~HelperProcess();

    // Starts arguments[0] with the arguments; false when it cannot be started (startError()).
    bool start(const std::vector<std::string>& arguments);
    // Reads what the child wrote, waiting at most `wait` for something; true once the child has
    // ended and all it wrote has been read.
    bool poll(std::chrono::milliseconds wait);
    // Kills the child and collects it.
    void kill();

    bool running() const { return m_child > 0; }
    // Ended of itself with status 0.
    bool succeeded() const { return m_ended && m_exited && m_status == 0; }
    int exitStatus() const { return m_exited ? m_status : -1; }
    // How the child ended, for a message: "ended with status 3", "was ended by signal 11
    // (Segmentation fault)".
    std::string endText() const;
    const std::string& startError() const { return m_startError; }
    const std::string& output() const { return m_output; }
    const std::string& errors() const { return m_errors; }

private:
    void closePipes();
    void collect(bool block);

    pid_t m_child = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_ended = false;
    bool m_exited = false;
    int m_status = 0;  // the exit status, or the signal
    std::string m_output;
    std::string m_errors;
    std::string m_startError;
};

}  // namespace kestal
