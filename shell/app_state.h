// AppState: everything the program holds while it runs, in one plain struct made by main()
// and passed by reference to whatever needs it. There are no hidden globals, so every test
// makes its own. Its tables are fixed, as the saved files have them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/atomic_file.h"
#include "core/date_format.h"
#include "core/list_operations.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {

// The settings the profile keeps (the window position is read and written by the main window).
struct AppSettings {
    std::string dataLocation;     // the current event file, at most 259 characters
    int16_t dosFormatMode = 0;    // 1: saves write the DOS format (version 8)
    int16_t saveRemovedData = 0;  // 1: removed events are appended to the saved-events file
    std::string saveFile;         // the saved-events file, at most 199 characters
    std::string textViewer;       // the program that shows the saved-events file, at most 199
};

struct AppState {
    EventDatabase database;
    AppSettings settings;
    DateFormat dateFormat;
    WaitingList waiting;
    ReminderText reminder;
    CalendarGrid calendar;

    std::string commandArgument;  // the first command-line argument

    // The one-event undelete buffer (`deletedEvent`, `deletedEventHeld`).
    UndeleteBuffer undelete;

    // The search state of Find and Find next (`searchText` in upper case, `lastFound`).
    SearchState search;

    // The shell's flags and small values.
    bool unsavedChanges = false;
    int16_t untitledDatabase = 0;
    int16_t exportMode = 0;
    int16_t listChanged = 0;
    int16_t editorMode = 0;
    int16_t newEventFlag = 0;
    int16_t editIndex = 0;
    int16_t currentEntry = 0;
    int16_t currentProgram = 0;
    Date selectedDate;
    int exitCode = 0;

    // The current event file as this process last loaded or saved it: a save over it tells
    // from this whether another process has written the file since.
    FileIdentity fileOnDisk;
    // The current event file as the start-up found it, before the start-up's own save: what a
    // recovery file's changes are compared with.
    FileIdentity loadedFrom;
    // The last load did not read the whole file (it failed, or bytes after its end were not
    // read): saving the tables over it would lose the rest, so the first such save asks.
    bool partialLoad = false;
    std::string loadProblem;  // what the load said of the file ("x.CAL: it is cut short at byte 2000")
    // A sync with the calendar folder has failed and the user was told: not again in this run.
    bool calendarSyncFailureShown = false;
};

}  // namespace kestal
