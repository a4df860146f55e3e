// How the shell's operations ask the user when the windows are up: message boxes and file
// dialogs owned by the main window (or by no window before it exists).
#pragma once

#include "shell/file_commands.h"
#include "uilayer/window_object.h"

namespace kestal {

class WindowUser final : public FileCommandUser {
public:
    // owner: the window the boxes belong to; nullptr (or one not created) for none.
    explicit WindowUser(const WindowObject* owner = nullptr) : m_owner(owner) {}
    void setOwner(const WindowObject* owner) { m_owner = owner; }

    Answer showBox(const BoxDescription& box) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;
    Answer showReport(const BoxDescription& box, std::string_view report) override;
    bool waitWithCancel(std::string_view what, const std::function<bool()>& finished) override;

private:
    const WindowObject* liveOwner() const;
    const WindowObject* m_owner;
};

}  // namespace kestal
