// Starting and ending the UI layer: the application object, the desktop's size, the window
// filter, the help instance, and the exit code handed over with a quit request.
#pragma once

#include <functional>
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

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_name;
    std::string m_title;
};

// Whether windows can be shown: the platform named by QT_QPA_PLATFORM, else a Wayland
// compositor (WAYLAND_DISPLAY) or an X server (DISPLAY) that accepts a connection. Needs no
// session and starts no windowing system; a server that does not answer within 2 seconds
// counts as unreachable.
bool displayReachable();

// The title that start-up gave the layer ("Vortane Kestal 1.05"); empty before a session.
const std::string& applicationTitle();

void setExitCode(int code);
int exitCode();
// Forgets a quit request, for a new run of the windows in the same process.
void cancelQuit();

// Runs `handler` in the event loop, with the signal's number, when the program gets SIGTERM,
// SIGHUP or SIGINT; an empty handler gives the three signals their default action again.
void onEndSignal(std::function<void(int signal)> handler);

// Ends every loop of the program now, modal ones too, without asking anything more: for an end
// the program cannot refuse. The main window's quit request is still delivered first.
void endAtOnce(int exitCode);

// Opens a local file in the desktop's default application for its kind (xdg-open on a Linux
// desktop); false when none could be started.
bool openWithDesktop(std::string_view path);

}  // namespace kestal
