// The commands that work on the database as a whole file: New, Open, Save, Save As, the two
// exports, and the question about unsaved changes that New, Open, Exit and Close ask first.
// They decide which file is current (dataLocation), in which version each save writes, and keep
// unsavedChanges and untitledDatabase. The user is asked through FileCommandUser (message boxes
// and the file dialogs); what the main window shows is changed through DatabaseView. Neither
// knows anything of the other, so the tests drive every path with two small fakes.
//
// Open and Save As make the chosen file the profile's "Data Location". So does a save over the
// current file while the profile names none (a file given on the command line), with its full
// path: the first database a new user keeps in the window is the one the login reminder checks.
// The toolbar's "UNKNOWN.CAL" of an untitled database names nothing.
//
// Versions written:
//   Save (menu), Save As, Yes at Exit or Close     8 in DOS compatibility mode, else 10
//   Save (toolbar), Yes before New or Open         10
// An untitled database goes through Save As, except for the toolbar's Save, which writes it to
// "UNKNOWN.CAL" in the current folder.
//
// A save over the current file (by its identity, whatever name reaches it) asks first when
// another program has written the file since it was loaded or last saved here, and when the
// file did not load whole; a save to another file (Save As) asks neither. No export replaces
// the open database. Each save holds the file's lock (core/file_lock.h) from that look at
// the file to the end of the write. A save that fails tells the user which file and why, and
// unsavedChanges stays set. Answering
// Yes to the save question and then cancelling Save As, or a save that fails there, abandons
// the command: nothing the user has not saved is thrown away.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/atomic_file.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/profile.h"

namespace kestal {

// A file dialog: its title, the text of its OK button and the file name it proposes. Every
// file dialog is centred on the screen and ignores its own help requests.
struct FileDialogRequest {
    std::string title;
    std::string okButton;
    std::string initialName;
    std::string defaultExtension = {};  // added to a chosen name that has none ("CAL"); empty: none
};

// How the file commands ask the user: the message boxes, the open dialog and the save dialog.
class FileCommandUser : public MessageDisplay {
public:
    // The chosen path, or std::nullopt when the dialog was cancelled or could not be shown.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;
    // The box with a report of many lines below its text, in a field that scrolls; without a
    // way to show one, the box alone.
    virtual Answer showReport(const BoxDescription& box, std::string_view /*report*/) { return showBox(box); }
    // Shows that `what` is under way, with a Cancel button, while `finished` (called again and
    // again, each call waiting a few milliseconds) returns false: false when the user pressed
    // Cancel first. Without a way to show it, it waits for the end.
    virtual bool waitWithCancel(std::string_view /*what*/, const std::function<bool()>& finished) {
        while (!finished()) {
        }
        return true;
    }
};

// What the file commands change in the main window.
class DatabaseView {
public:
    virtual ~DatabaseView() = default;
    // Empties the event list, shows eventCount as the total and lists every event.
    virtual void refreshEventList() = 0;
    // Shows the description and the owner, trailing blanks dropped.
    virtual void showDatabaseInfo() = 0;
    // The selection controls: the edit, delete and duplicate buttons and their menu items.
    virtual void setSelectionControlsEnabled(bool enabled) = 0;
    virtual void setUndeleteButtonEnabled(bool enabled) = 0;
    // The "E~vents" menu as a whole.
    virtual void setEventsMenuEnabled(bool enabled) = 0;
    // "~Show todays events" and "Check for all ~waiting events".
    virtual void setWaitingItemsEnabled(bool enabled) = 0;
    // Marks beside the count that the file did not load whole (state.partialLoad), or not.
    virtual void showLoadedInPart(bool inPart) { (void)inPart; }
};

// What the file commands need from the settings and the exports.
struct FileServices {
    // Writes the profile's "Data Location" (Open and Save As, and the first save of all).
    std::function<void(const std::string& path)> writeDataLocation;
    // Writes the comma-delimited export of the event table to the file.
    std::function<WriteResult(const std::string& path, const AppState& state)> exportCommaDelimited;
    // True when the profile's "Data Location" names a file. Without it the profile counts as
    // naming one.
    std::function<bool()> dataLocationNamed = {};
    // After a save of the current file: syncs it with the calendar folder (shell/calendar_sync.h)
    // and returns true when that changed the file, which is then loaded again. Empty: no sync.
    std::function<bool(const std::string& path, bool& failureShown, Reporter& reporter)> syncAfterSave = {};
};

// The services as the program has them: "Data Location" in the profile, the comma-delimited
// export in the national date format, the sync with the profile's "Calendar Folder".
FileServices makeFileServices(Profile& profile);

// Who asks the save question: the answers count differently at Exit and at Close.
enum class PromptCaller { FileCommand, Exit, Close };

enum class PromptOutcome {
    NoChanges,  // nothing to save; nothing was asked
    Declined,   // the user chose not to save
    Saved,      // the database was saved
    Abandon,    // the user cancelled, or the save did not happen: the command must stop
};

// The save dialog's purposes (exportMode).
enum ExportMode : int16_t { kSaveAsMode = 0, kDuvoExportMode = 1, kCommaExportMode = 2 };

class FileCommands {
public:
    FileCommands(AppState& state, FileCommandUser& user, DatabaseView& view, const MessageCatalogue& catalogue,
                 FileServices services);

    // Asks message 2 when there are unsaved changes and saves when the user says Yes. At Close
    // every answer other than Yes and No counts as Cancel; at Exit every answer other than Yes
    // and Cancel counts as No.
    PromptOutcome saveChangesPrompt(PromptCaller caller);

    // Each returns true when the command went through, false when it was abandoned, cancelled
    // or its save failed.
    bool newFromMenu();
    bool newFromToolbar();  // keeps the scheduled programs and the window's other controls
    bool openFromMenu();
    bool openFromToolbar();
    // Open (menu) of a database named beforehand, as the recent databases under File are: the
    // same question first and the same changes after; a file that cannot be opened says so.
    bool openRecent(const std::string& path);
    bool saveFromMenu();
    bool saveFromToolbar();
    bool saveAs();
    bool exportDuvo();
    bool exportCommaDelimited();

    // The open dialog: true when a file was chosen, made current and loaded (whatever the
    // load gave; a failing load has shown its own message). A file that cannot be opened, or
    // a name longer than the profile keeps, is refused with a message and the dialog comes back.
    bool openDialog();
    // The save dialog for the purpose given: true when the file was written. Save As refuses a
    // name longer than the profile keeps, so the next start finds the file again.
    bool saveDialog(ExportMode mode);

    AppState& state() { return m_state; }

private:
    bool newDatabase(bool fromMenu);
    bool open(bool fromMenu, const std::string* path);
    enum class OpenOutcome { Opened, Refused };
    // Makes path current and loads it, or shows why it cannot be opened.
    OpenOutcome openChosen(const std::string& path);
    bool saveTo(const std::string& path, int version);
    // Saves over the current file (Save, the save question's Yes).
    bool saveCurrent(int version);
    bool writeUnderLock(const std::string& path, int version);
    void syncAfterSave(const std::string& path);
    int versionByMode() const;

    AppState& m_state;
    FileCommandUser& m_user;
    DatabaseView& m_view;
    const MessageCatalogue& m_catalogue;
    FileServices m_services;
};

// The question before a save over the current file when another program has written it since
// it was loaded or last saved here: OK overwrites, Cancel (the default, and Escape) writes nothing.
BoxDescription describeChangedOnDisk(std::string_view path);

// The question before the first save over a file that did not load whole: Yes saves, No (the
// default) writes nothing. `problem` is what the load said of the file.
BoxDescription describePartialSave(std::string_view problem);

// The text shown when the database cannot be written: the file and the reason.
std::string saveFailedText(std::string_view path, std::string_view reason);

// Whether path reaches the open database, whatever the name (links followed, the same device
// and inode): the file it was loaded from or last saved to, or the file its name leads to now.
// An untitled database has no file.
bool reachesOpenDatabase(const AppState& state, const std::string& path);

// The refusal of an export whose output would be the open database.
std::string exportOverDatabaseText(std::string_view path);

}  // namespace kestal
