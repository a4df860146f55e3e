// Starting and ending the UI layer: the application object, the desktop's size, the window
// filter, the help instance, and the exit code handed over with a quit request.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kestal {

class UiSession {
public:
    // Starts the windowing system for this thread. One session at a time.
    UiSession(int& argc, char** argv, std::string_view applicationName, std::string_view title);
    ~UiSession();
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    const std::string& applicationName() const { return m_name; }
    const std::string& title() const { return m_title; }
    // The program's own folder.
    std::string programDirectory() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    std::string m_title;
};

// The title that start-up gave the layer ("Vortane Kestal 1.05"); empty before a session.
const std::string& applicationTitle();

void setExitCode(int code);
int exitCode();
// Forgets a quit request, for a new run of the windows in the same process.
void cancelQuit();

// Opens a local file in the desktop's default application for its kind (xdg-open on a Linux
// desktop); false when none could be started.
bool openWithDesktop(std::string_view path);

}  // namespace kestal
