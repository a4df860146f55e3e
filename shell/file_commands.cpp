// The database file commands; see file_commands.h.
#include "shell/file_commands.h"

#include <filesystem>

#include "core/event_file.h"
#include "core/file_lock.h"
#include "core/text_field.h"
#include "export/comma_export.h"
#include "export/duvo_export.h"
#include "shell/calendar_sync.h"
#include "shell/settings.h"

namespace kestal {

namespace {

// Carries out New, Open, Save, Save As and the exports, and keeps AppState's record of the current
// file: its name, its identity on disk, whether it loaded whole and whether changes are unsaved.
// New and Open first pass saveChangesPrompt and stop when it says Abandon. Database saves meet in
// saveTo, which writes under the file's lock and then lets the calendar sync run, loading the
// database again if the sync changed it. Exports share the save dialog with Save As but bypass
// saveTo and leave the record alone.
FileDialogRequest saveDialogRequest(ExportMode mode, const std::string& dataLocation) {
    switch (mode) {
        case kDuvoExportMode:
            return {"Export to DUVO 3.4x Format", "Export", std::string(kDefaultDuvoFileName)};
        case kCommaExportMode:
            return {"Export to Fixed Text Format", "Export", std::string(kDefaultCommaFileName)};
        default:
            return {"Save Event Database", "Save", dataLocation, "CAL"};
    }
}

std::string exportFailedText(std::string_view path, std::string_view reason) {
    return "Cannot export to \"" + std::string(path) + "\": " + std::string(reason);
}

BoxDescription describeQuestion(std::string text, MessageButtons buttons) {
    // The safe answer (Cancel, No) is the default: Enter keeps the file as it is.
    return {std::move(text), std::string(kFixedBoxCaption), {MessageIcon::Warning, buttons, 2, false, 0}, 0};
}

}  // namespace

FileServices makeFileServices(Profile& profile) {
    // The lambdas hold a reference to the profile, so it must outlive the services and the
    // FileCommands that keeps them.
    return {[&profile](const std::string& path) { writeDataLocation(profile, path); },
            [](const std::string& path, const AppState& state) {
                return exportCommaFile(path, state.database.events, state.dateFormat);
            },
            [&profile] { return profileDataLocation(profile).has_value(); },
            [&profile](const std::string& path, bool& failureShown, Reporter& reporter) {
                return syncWithCalendarFolder(profile, path, failureShown, reporter);
            }};
}

BoxDescription describeChangedOnDisk(std::string_view path) {
    return describeQuestion("The event file \"" + std::string(path) +
                                "\" has changed on disk since it was loaded or last saved here: another program "
                                "has written it. Saving now replaces what that program wrote.\n\nChoose OK to "
                                "overwrite it, or Cancel to leave it as it is and keep your changes unsaved.",
                            MessageButtons::OkCancel);
}

BoxDescription describePartialSave(std::string_view problem) {
    return describeQuestion("The event file did not load whole (" + std::string(problem) +
                                "). Saving over it keeps only what was read; the rest of the file is lost.\n\n"
                                "Save over it anyway?",
                            MessageButtons::YesNo);
}

// Compares file identities, not path texts, so the answer does not hang on how the path is
// spelled. The target is checked against the file as last loaded or saved and against what
// dataLocation names now, since another program may have put a new file in its place. An untitled
// database has no file to reach.
bool reachesOpenDatabase(const AppState& state, const std::string& path) {
    if (state.untitledDatabase != 0) {
        return false;
    }
    const FileIdentity target = fileIdentity(path);
    return target.sameFile(state.fileOnDisk) || target.sameFile(fileIdentity(state.settings.dataLocation));
}

std::string exportOverDatabaseText(std::string_view path) {
    return exportFailedText(path, "it is the open event database, which an export never replaces") +
           ". Choose another file.";
}

std::string saveFailedText(std::string_view path, std::string_view reason) {
    return "Cannot save the event database to \"" + std::string(path) + "\": " + std::string(reason) +
           ". Your changes are not saved.";
}

FileCommands::FileCommands(AppState& state, FileCommandUser& user, DatabaseView& view,
                           const MessageCatalogue& catalogue, FileServices services)
    : m_state(state), m_user(user), m_view(view), m_catalogue(catalogue), m_services(std::move(services)) {}

// Only the value 1 selects the DOS version; other values give the current one.
int FileCommands::versionByMode() const {
    return m_state.settings.dosFormatMode == 1 ? kDosFileVersion : kCurrentFileVersion;
}

// The result speaks of the write alone: a sync that fails afterwards does not turn a finished save
// into a failed one.
bool FileCommands::saveTo(const std::string& path, int version) {
    if (!writeUnderLock(path, version)) {
        return false;
    }
    syncAfterSave(path);
    return true;
}

// The sync runs after the save's lock is let go: it takes the lock itself.
void FileCommands::syncAfterSave(const std::string& path) {
    // Save As calls saveTo before it changes dataLocation, so a save to a new name is not synced
    // here. The untitled check is needed on its own: the toolbar's Save passes dataLocation
    // itself, which then holds only the placeholder name.
    if (!m_services.syncAfterSave || path != m_state.settings.dataLocation || m_state.untitledDatabase != 0) {
        return;
    }
    BoxReporter reporter(m_user);
    // False means the file is still the one just written, so the tables in memory already match
    // it.
    if (!m_services.syncAfterSave(path, m_state.calendarSyncFailureShown, reporter)) {
        return;
    }
    const LoadDetails load = loadEventFileDetailed(path, m_state.database, reporter);
    // Without the new identity the next save would take the sync's write for a foreign one and ask
    // about it.
    m_state.fileOnDisk = load.identity;
    m_state.partialLoad = !load.whole();
    m_state.loadProblem = load.whole() ? std::string() : loadProblemText(path, load);
    m_view.refreshEventList();
    m_view.setSelectionControlsEnabled(false);
    m_view.setEventsMenuEnabled(m_state.database.events.eventCount > 0);
    m_view.showDatabaseInfo();
    m_view.showLoadedInPart(m_state.partialLoad);
}

bool FileCommands::writeUnderLock(const std::string& path, int version) {
    // From the look at the file on disk to the end of the write, no other Kestal process saves it.
    const FileLock lock = FileLock::forDatabase(path, kDatabaseLockWait);
    // Another process kept the lock for the whole wait. Nothing has been written and
    // unsavedChanges stays as it was, so the user can save again.
    if (lock.busy()) {
        m_user.showBox(describeError(lock.busyText(path) + " Your changes are not saved."));
        return false;
    }
    bool changedOnDisk = false;
    // Both questions concern only a save over the open file, under its own name or another path
    // that leads to it. An untitled database is left out: newDatabase has cleared fileOnDisk, so
    // there is nothing to compare with.
    if (m_state.untitledDatabase == 0 &&
        (path == m_state.settings.dataLocation || reachesOpenDatabase(m_state, path))) {
        const FileIdentity onDisk = fileIdentity(path);
        // A file that has vanished does not count as changed, because the write has nothing to
        // replace.
        changedOnDisk = onDisk.exists && onDisk != m_state.fileOnDisk;
        // The lock is still held while the box is open, so the answer applies to the file that was
        // looked at.
        if (changedOnDisk && m_user.showBox(describeChangedOnDisk(path)) != Answer::Ok) {
            return false;
        }
        if (m_state.partialLoad && m_user.showBox(describePartialSave(m_state.loadProblem)) != Answer::Yes) {
            return false;
        }
    }
    // When this fails the identity, partialLoad and unsavedChanges keep their values, so the next
    // attempt asks the same questions again.
    const WriteResult result = saveDatabase(path, m_state.database, version);
    if (!result) {
        m_user.showBox(describeError(saveFailedText(path, result.error)));
        return false;
    }
    // Had the other program been a sync, its state would take the events it brought in as
    // deleted here, and the next sync would delete them in the folder too. Without the state the
    // next sync matches the events by UID and content, and loses nothing.
    if (changedOnDisk) {
        ::unlink(besideDatabase(path, kSyncStateSuffix).c_str());
    }
    // The identity of this write becomes the one later saves compare with; the old one would make
    // our own save look like another program's. The file now holds exactly the tables in memory,
    // so the partial load is over as well.
    m_state.fileOnDisk = result.identity;
    m_state.partialLoad = false;
    m_state.loadProblem.clear();
    m_view.showLoadedInPart(false);
    m_state.unsavedChanges = false;
    return true;
}

bool FileCommands::saveCurrent(int version) {
    const std::string& path = m_state.settings.dataLocation;
    if (!saveTo(path, version)) {
        return false;
    }
    // Runs only while the profile names no database. An untitled one is skipped, as its
    // placeholder name is not worth remembering.
    if (m_state.untitledDatabase == 0 && m_services.dataLocationNamed && !m_services.dataLocationNamed()) {
        // The login reminder runs in another folder: a name relative to this one would miss.
        std::error_code error;
        // Started in /home/u, the name "data/../A.CAL" becomes "/home/u/A.CAL". The normalising
        // works on the text alone and does not follow symbolic links.
        const std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
        // A path that cannot be made absolute, or is too long for the profile, is left out; the
        // save itself still counts as done.
        if (!error && full.string().size() <= kDataLocationLimit) {
            m_services.writeDataLocation(full.string());
        }
    }
    return true;
}

PromptOutcome FileCommands::saveChangesPrompt(PromptCaller caller) {
    if (!m_state.unsavedChanges) {
        return PromptOutcome::NoChanges;
    }
    Answer answer = showMessage(m_user, m_catalogue, kMsgSaveChanges);
    // Folds the box's other answers into the three handled below. A box that ends with neither
    // Yes, No nor Cancel lets Exit go on without saving, but stops Close, New and Open.
    if (caller == PromptCaller::Exit && answer != Answer::Yes && answer != Answer::Cancel) {
        answer = Answer::No;
    } else if (answer != Answer::Yes && answer != Answer::No) {
        answer = Answer::Cancel;
    }
    if (answer == Answer::Cancel) {
        return PromptOutcome::Abandon;
    }
    if (answer == Answer::No) {
        return PromptOutcome::Declined;
    }
    // Yes. A Save As the user cancels, or a save that fails, stops the command: going on would
    // throw away the changes the user has just asked to keep.
    if (m_state.untitledDatabase == 1) {
        return saveAs() ? PromptOutcome::Saved : PromptOutcome::Abandon;
    }
    const int version = caller == PromptCaller::FileCommand ? kCurrentFileVersion : versionByMode();
    return saveCurrent(version) ? PromptOutcome::Saved : PromptOutcome::Abandon;
}

// Touches neither the disk nor the profile: the tables are emptied in memory and dataLocation gets
// a placeholder name. untitledDatabase set to 1 is what later sends the menu's Save through Save
// As.
bool FileCommands::newDatabase(bool fromMenu) {
    if (saveChangesPrompt(PromptCaller::FileCommand) == PromptOutcome::Abandon) {
        return false;
    }
    EventDatabase& database = m_state.database;
    database.events = EventTable{};
    if (fromMenu) {
        database.programs = ProgramTable{};
        m_view.setEventsMenuEnabled(false);
    }
    m_view.setWaitingItemsEnabled(false);
    m_state.untitledDatabase = 1;
    m_state.unsavedChanges = false;
    m_state.settings.dataLocation = std::string(kUnknownDatabase);
    // The identity and load problem of the file open before must go with it, or they would be held
    // against a database that never came from it.
    m_state.fileOnDisk = {};
    m_state.partialLoad = false;
    m_state.loadProblem.clear();
    setNewDatabaseInfo(database.info);
    m_view.refreshEventList();
    m_view.showDatabaseInfo();
    m_view.showLoadedInPart(false);
    if (fromMenu) {
        m_view.setSelectionControlsEnabled(false);
        m_view.setUndeleteButtonEnabled(false);
    }
    return true;
}

bool FileCommands::newFromMenu() {
    return newDatabase(true);
}
bool FileCommands::newFromToolbar() {
    return newDatabase(false);
}

// A null path means the dialog, which returns after a refused file until one opens or the user
// cancels; a given path gets one attempt.
bool FileCommands::open(bool fromMenu, const std::string* path) {
    if (saveChangesPrompt(PromptCaller::FileCommand) == PromptOutcome::Abandon) {
        return false;
    }
    if (path ? openChosen(*path) != OpenOutcome::Opened : !openDialog()) {
        return false;
    }
    if (fromMenu) {
        m_view.setSelectionControlsEnabled(false);
        m_view.setUndeleteButtonEnabled(false);
    }
    // Set only once a file is open, so a cancelled or refused Open leaves an untitled or changed
    // database marked as such.
    m_state.untitledDatabase = 0;
    m_state.unsavedChanges = false;
    m_view.refreshEventList();
    if (fromMenu) {
        m_view.setEventsMenuEnabled(m_state.database.events.eventCount > 0);
    }
    m_view.showDatabaseInfo();
    m_view.showLoadedInPart(m_state.partialLoad);
    return true;
}

bool FileCommands::openFromMenu() {
    return open(true, nullptr);
}
bool FileCommands::openFromToolbar() {
    return open(false, nullptr);
}
bool FileCommands::openRecent(const std::string& path) {
    return open(true, &path);
}

// Both refusals come before the first change to the state, so the open database survives them.
// After that there is no way back: an incomplete load still returns Opened, and partialLoad with
// loadProblem carries the news to the window and to the next save.
FileCommands::OpenOutcome FileCommands::openChosen(const std::string& path) {
    if (path.size() > kDataLocationLimit) {
        m_user.showBox(describeError(kDataLocationTooLong));
        return OpenOutcome::Refused;
    }
    if (eventFileUnopenable(path)) {
        m_user.showBox(describeFixedBox(FixedBox::CannotOpenFile));
        return OpenOutcome::Refused;
    }
    m_state.settings.dataLocation = path;
    m_services.writeDataLocation(path);
    BoxReporter reporter(m_user);
    const LoadDetails load = loadEventFileDetailed(path, m_state.database, reporter);
    // The identity comes from the load itself rather than from a second look at the path, which
    // could already find a newer file.
    m_state.fileOnDisk = load.identity;
    m_state.partialLoad = !load.whole();
    m_state.loadProblem = load.whole() ? std::string() : loadProblemText(path, load);
    return OpenOutcome::Opened;
}

bool FileCommands::openDialog() {
    FileDialogRequest request{"Open Event Database", "Open", "*.CAL"};
    for (;;) {
        const std::optional<std::string> chosen = m_user.chooseOpenFile(request);
        if (!chosen || chosen->empty()) {
            return false;
        }
        if (openChosen(*chosen) == OpenOutcome::Opened) {
            return true;
        }
        // The dialog returns with the refused name filled in, so the user can correct it.
        request.initialName = *chosen;
    }
}

bool FileCommands::saveFromMenu() {
    DatabaseInfo& info = m_state.database.info;
    // The std::string copy keeps the new text apart from the field it is written into. The trimmed
    // description stays even if the save is then cancelled.
    storePadded(info.description, std::string(dropTrailingBlanks(readField(info.description))));
    if (m_state.untitledDatabase == 1) {
        return saveAs();
    }
    return saveCurrent(versionByMode());
}

bool FileCommands::saveFromToolbar() {
    DatabaseInfo& info = m_state.database.info;
    storePadded(info.description, std::string(trimBlanks(readField(info.description))));
    // There is no detour through Save As here, and untitledDatabase is not cleared, so a later
    // Save from the menu still asks for a name.
    return saveCurrent(kCurrentFileVersion);
}

// The flag is cleared only after the file is written. Until then writeUnderLock still sees an
// untitled database and skips its questions, and a cancelled dialog changes nothing.
bool FileCommands::saveAs() {
    if (!saveDialog(kSaveAsMode)) {
        return false;
    }
    m_state.untitledDatabase = 0;
    return true;
}

bool FileCommands::exportDuvo() {
    return saveDialog(kDuvoExportMode);
}
bool FileCommands::exportCommaDelimited() {
    return saveDialog(kCommaExportMode);
}

bool FileCommands::saveDialog(ExportMode mode) {
    m_state.exportMode = mode;
    const std::optional<std::string> chosen =
        m_user.chooseSaveFile(saveDialogRequest(mode, m_state.settings.dataLocation));
    // exportMode names an export only while the dialog is open; it is reset before the first
    // return so that no path leaves it behind.
    m_state.exportMode = kSaveAsMode;
    if (!chosen || chosen->empty()) {
        return false;
    }
    const std::string& path = *chosen;
    if (mode == kSaveAsMode) {
        if (path.size() > kDataLocationLimit) {
            m_user.showBox(describeError(kDataLocationTooLong));
            return false;
        }
        // The chosen file becomes current only once it holds the database; a failed save
        // leaves the old file current and the profile as it was.
        if (!saveTo(path, versionByMode())) {
            return false;
        }
        m_state.settings.dataLocation = path;
        m_services.writeDataLocation(path);
        return true;
    }
    // An export is not a save: the current file, the profile and unsavedChanges stay.
    if (reachesOpenDatabase(m_state, path)) {
        // This is a refusal and not a question: an export written here would replace the database
        // with another format.
        m_user.showBox(describeError(exportOverDatabaseText(path)));
        return false;
    }
    // Save As has returned by now, so a mode other than DUVO is the comma export.
    const WriteResult result = mode == kDuvoExportMode ? exportDuvoFile(path, m_state.database)
                                                       : m_services.exportCommaDelimited(path, m_state);
    if (!result) {
        m_user.showBox(describeError(exportFailedText(path, result.error)));
        return false;
    }
    return true;
}

}  // namespace kestal
