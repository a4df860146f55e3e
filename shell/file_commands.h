// The commands that work on the database as a whole file: New, Open, Save, Save As, the two
// exports, and the question about unsaved changes that New, Open, Exit and Close ask first.
// They decide which file is current (dataLocation), in which version each save writes, and keep
// unsavedChanges and untitledDatabase. The user is asked through FileCommandUser (message boxes
// and the file dialogs); what the main window shows is changed through DatabaseView. Neither
// knows anything of the other, so the tests drive every path with two small fakes.
//
// Versions written:
//   Save (menu), Save As, Yes at Exit or Close     8 in DOS compatibility mode, else 10
//   Save (toolbar), Yes before New or Open         10
// An untitled database goes through Save As, except for the toolbar's Save, which writes it to
// "UNKNOWN.CAL" in the current folder.
//
// A save over the current file asks first when another program has written the file since it
// was loaded or last saved here, and when the file did not load whole; a save to another file
// (Save As) asks neither. Each save holds the file's lock (core/file_lock.h) from that look at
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
    // Writes the profile's "Data Location" (Open and Save As).
    std::function<void(const std::string& path)> writeDataLocation;
    // Writes the comma-delimited export of the event table to the file.
    std::function<WriteResult(const std::string& path, const AppState& state)> exportCommaDelimited;
};

// The services as the program has them: "Data Location" in the profile, the comma-delimited
// export in the national date format.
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

// Saves the tables over the current file (state.settings.dataLocation) as version 10, for the
// starts that save without a window of their own; a failure goes to the reporter as
// saveFailedText. The result says how it went.
WriteResult saveCurrentDatabase(const AppState& state, Reporter& reporter);

}  // namespace kestal
