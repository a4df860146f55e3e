// What a dialog's behaviour needs of its window, and what the Edit menu's commands need of the
// main window's event list, as small interfaces. The dialogs in this folder work through them
// only, so that their rules are written once over control identifiers; the UI layer provides
// the real windows behind them and the tests drive the same code through the real dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace kestal {

// A window's place and size in pixels: a control's in its dialog, a dialog's on the screen.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The controls of one open dialog, each reached by its template identifier. Texts are UTF-8.
// Checking an automatic radio button unchecks the others of its group, as a click does.
class DialogForm {
public:
    // The identifier that names the dialog itself: its title in text() and setText(), its
    // place in geometry() and move().
    static constexpr int kSelf = 0;

    virtual ~DialogForm() = default;

    virtual std::string text(int id) const = 0;
    virtual void setText(int id, std::string_view text) = 0;
    virtual bool checked(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool enabled(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool visible(int id) const = 0;
    virtual void setVisible(int id, bool visible) = 0;
    virtual void setFocus(int id) = 0;
    // Whether the control takes the focus from Tab, at its place in the template's order.
    virtual void setTabStop(int id, bool on) = 0;
    // What a screen reader calls the control, where its text does not say it.
    virtual void setAccessibleName(int id, std::string_view name) = 0;
    // The control's text and background colours as red-green-blue values (see res::rgb).
    virtual void setColours(int id, int32_t foreground, int32_t background) = 0;
    // The note alarm: the only sign of a rejected entry.
    virtual void alarm() = 0;
    virtual WindowRect geometry(int id) const = 0;
    virtual void move(int id, int x, int y) = 0;
    // The size of the screen the dialog is shown on.
    virtual WindowRect screen() const = 0;
    // Ends the dialog's modal run with the result.
    virtual void dismiss(int result) = 0;
};

// The main window's event list (line i shows event i) and the controls that follow it.
class EventListView {
public:
    virtual ~EventListView() = default;

    // The first selected line, or -1 when none is selected.
    virtual int firstSelectedLine() const = 0;
    // Every selected line, in list order.
    virtual std::vector<int> selectedLines() const = 0;
    virtual void deselectAll() = 0;
    virtual void selectLine(int line) = 0;
    virtual void appendLine(std::string_view text) = 0;
    virtual void replaceLine(int line, std::string_view text) = 0;
    // The record count field.
    virtual void showRecordCount(int count) = 0;
    // Empties the list, shows eventCount and lists every event in table order.
    virtual void refreshEventList() = 0;

    // The edit, delete and duplicate buttons and their menu items.
    virtual void setSelectionControlsEnabled(bool enabled) = 0;
    // The Undelete menu item and tool-bar button.
    virtual void setUndeleteEnabled(bool enabled) = 0;
    // "~Show todays events" and "Check for all ~waiting events".
    virtual void setWaitingItemsEnabled(bool enabled) = 0;
};

// The message boxes the list commands show, owned by the main window.
class ListCommandUser {
public:
    virtual ~ListCommandUser() = default;

    // Message 1, "Are you sure you wish to delete the selected event(s)?": true on OK.
    virtual bool confirmDelete() = 0;
    // Message 7, "Search finds no matching events!".
    virtual void reportNothingFound() = 0;
    // A box of the program's own with the caption "Vortane Kestal" and the error icon.
    virtual void reportError(std::string_view text) = 0;
    // The note alarm.
    virtual void alarm() = 0;
};

// Failures found on the way (the saved-events file, a recurring event of 0 days) reach the user
// as the program's own error box.
class ListUserReporter final : public Reporter {
public:
    explicit ListUserReporter(ListCommandUser& user) : m_user(user) {}
    void error(std::string_view message) override { m_user.reportError(message); }

private:
    ListCommandUser& m_user;
};

// The text of the box that refuses a new event when the table is full.
constexpr std::string_view kTableFullText =
    "The database already holds 500 events, as many as it can. Delete an event before adding another.";

}  // namespace kestal
