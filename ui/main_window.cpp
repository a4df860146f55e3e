// The main window's behaviour: filling it, its layout after every resize, the list and the two
// entry fields, the enabling rules, and the commands dispatched by identifier.
#include "ui/main_window.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "core/codepage.h"
#include "core/date_format.h"
#include "core/text_field.h"
#include "reminders/occurrence_engine.h"
#include "scheduler/launcher.h"
#include "shell/program_files.h"
#include "shell/recovery.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "ui/current_events_dialog.h"
#include "ui/main_window_title.h"
#include "ui/message_list_user.h"
#include "ui/program_scheduler.h"
#include "uilayer/help.h"
#include "uilayer/session.h"

namespace kestal {

using namespace main_ids;

namespace {
// The count's label, and what it says while the tables hold only part of the file.
constexpr std::string_view kTotalRecordsLabel = "Total Records: ";
constexpr std::string_view kLoadedInPartLabel = "Loaded in part: ";
// "~New\tCtrl-N" -> "New (Ctrl-N)".
std::string toolTipOfItem(std::string text) {
    std::erase(text, '~');
    const auto tab = text.find('\t');
    return tab == std::string::npos ? text : text.substr(0, tab) + " (" + text.substr(tab + 1) + ")";
}

constexpr int kToolbar[] = {kNewButton,       kOpenButton,   kSaveButton,     kNewEventButton, kEditButton,
                            kDuplicateButton, kDeleteButton, kUndeleteButton, kFindButton,     kSortButton};
constexpr int kMenuTitles[] = {2000, 2006, 2010, kEventsMenu, kSchedulerMenu, 2024, 2028, 2033};
}  // namespace

MainWindow::MainWindow(AppState& state, Profile& profile, const MessageCatalogue& catalogue, FileCommandUser& user)
    : m_state(state),
      m_profile(profile),
      m_catalogue(catalogue),
      m_user(user),
      m_commands(state, user, *this, catalogue, makeFileServices(profile)),
      m_icalendar(
          state, user, *this, [] { return SystemClock().today(); }, programHelperFile(kICalendarHelperName)),
      m_dialogCommands(m_frame, state, user, catalogue, profile) {
    prepareWindow(m_frame, 3000, "Frame",
                  [this](WindowObject& self, const Message& message) { return procedure(self, message); });
}

MainWindow::~MainWindow() {
    kestal::onEndSignal(nullptr);
    setMainWindow(nullptr);
    destroyWindow(m_frame);
}

int MainWindow::load() {
    setMainWindow(&m_frame);
    kestal::onEndSignal([this](int signal) { onEndSignal(signal); });
    return loadWindow(m_frame, desktopObject());
}

void MainWindow::run() {
    processWindow(m_frame);
    destroyWindow(m_frame);
}

uint32_t MainWindow::procedure(WindowObject& self, const Message& message) {
    switch (message.msg) {
        case WM_GUIWINDOWLOADED:
            fill();
            return 0;
        case WM_GUIPAINTED:
            // Kept in the profile only once the window is on the screen: the start never waits for it.
            noteRecentDatabase();
            return 0;
        case WM_SIZE:
            layOut();
            return 0;
        case WM_ACTIVATE:
            if (message.mp1) {
                onActivated();
            }
            updateTitle();
            return 0;
        case WM_COMMAND:
            onCommand(paramLow(message.mp1));
            noteRecentDatabase();
            updateTitle();
            return 0;
        case WM_CONTROL:
            onControl(paramLow(message.mp1), paramHigh(message.mp1));
            updateTitle();
            return 0;
        case WM_CLOSE:
            onCloseRequest();
            return 0;
        case WM_GUIQUERYQUIT:
            // The desktop's logout ends the window; unsaved changes go to the recovery file, or,
            // when it cannot be written, get the save question.
            return m_exiting || keepForRecovery() ||
                   m_commands.saveChangesPrompt(PromptCaller::Close) != PromptOutcome::Abandon;
        default:
            return defaultProcedure(self, message);
    }
}

void MainWindow::fill() {
    applyDosMode();
    offerRecovery(m_state, m_user);
    updateTitle();
    refreshEventList();
    showDatabaseInfo();
    showLoadedInPart(m_state.partialLoad);
    setItemEnabled(kUndeleteItem, false);
    measureLayout();
    setSelectionControlsEnabled(false);
    setUndeleteButtonEnabled(false);
    placeFrame();
    layOut();
    showToolTips();
    showRecentDatabases();
}

void MainWindow::noteRecentDatabase() {
    const std::string& location = m_state.settings.dataLocation;
    if (location == m_recentNoted || m_state.untitledDatabase == 1 || location == kUnknownDatabase) {
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(location, error)) {
        return;  // not (yet) a file: nothing to open again
    }
    m_recentNoted = location;
    const std::string full = std::filesystem::absolute(location, error).lexically_normal().string();
    kestal::noteRecentDatabase(m_profile, full.empty() ? location : full);
    showRecentDatabases();
}

void MainWindow::showRecentDatabases() {
    m_recent = readRecentDatabases(m_profile);
    const WindowObject menuBar = control(m_frame, 0, "Menu Bar");
    for (int i = 0; i < kRecentItems; ++i) {
        const WindowObject item = control(menuBar, kFirstRecentItem + i, "Menu Item");
        const bool shown = i < int(m_recent.size());
        setProperty(item, prop::kVisible, shown);
        if (shown) {
            // "~1 events.CAL  (/home/a)": the number as its mnemonic, the name before its folder.
            const std::filesystem::path path(m_recent[size_t(i)]);
            std::string text = "~" + std::to_string(i + 1) + " " + path.filename().string() + "  (" +
                               path.parent_path().string() + ")";
            std::replace(text.begin() + 1, text.end(), '~', '-');
            setText(item, text);
        }
    }
}

void MainWindow::showToolTips() {
    // Each toolbar button is named by its menu item's text, with the item's key.
    struct Tip {
        int button;
        int item;
    };
    static constexpr Tip kTips[] = {
        {kNewButton, kNewItem},           {kOpenButton, kOpenItem},           {kSaveButton, kSaveItem},
        {kNewEventButton, kNewEventItem}, {kDuplicateButton, kDuplicateItem}, {kDeleteButton, kDeleteItem},
        {kUndeleteButton, kUndeleteItem}, {kFindButton, kFindItem},           {kSortButton, kSortItem},
    };
    const WindowObject menuBar = control(m_frame, 0, "Menu Bar");
    for (const Tip& tip : kTips) {
        setToolTip(control(m_frame, tip.button, "Push Button"),
                   toolTipOfItem(getText(control(menuBar, tip.item, "Menu Item"))));
    }
    setToolTip(control(m_frame, kEditButton, "Push Button"), "Edit Selected Event");
    // The list has no label of its own for a screen reader to call it by.
    setAccessibleName(control(m_frame, kEventList, "Listbox"), "Events");
}

void MainWindow::updateTitle() {
    // Every change reaches the state through a command, a control or a dialog opened from one,
    // so the title is brought up to date after each.
    const std::string title = mainWindowTitle(m_state);
    if (title != m_title && m_frame.window) {
        m_title = title;
        setText(m_frame, title);
    }
}

void MainWindow::refreshEventList() {
    const EventTable& events = m_state.database.events;
    setText(control(m_frame, kTotalField, "Entry Field"), std::to_string(events.eventCount));
    std::vector<std::string> lines;
    lines.reserve(size_t(std::max<int>(events.eventCount, 0)));
    for (int i = 0; i < events.eventCount; ++i) {
        lines.push_back(listLine(events.slots[size_t(i)], m_state.dateFormat));
    }
    setAllItems(control(m_frame, kEventList, "Listbox"), lines);
}

void MainWindow::showLoadedInPart(bool inPart) {
    setText(control(m_frame, kTotalLabel, "Static"), inPart ? kLoadedInPartLabel : kTotalRecordsLabel);
}

void MainWindow::showDatabaseInfo() {
    const DatabaseInfo& info = m_state.database.info;
    const std::string description = toUtf8(dropTrailingBlanks(readField(info.description)));
    const std::string owner = toUtf8(dropTrailingBlanks(readField(info.owner)));
    setText(control(m_frame, kDescriptionField, "Entry Field"), description);
    setText(control(m_frame, kOwnerField, "Entry Field"), owner);
}

void MainWindow::setSelectionControlsEnabled(bool enabled) {
    for (int id : {kEditButton, kDeleteButton, kDuplicateButton}) {
        setProperty(control(m_frame, id, "Push Button"), prop::kEnabled, enabled);
    }
    setItemEnabled(kDuplicateItem, enabled);
    setItemEnabled(kDeleteItem, enabled);
}

void MainWindow::setUndeleteButtonEnabled(bool enabled) {
    setProperty(control(m_frame, kUndeleteButton, "Push Button"), prop::kEnabled, enabled);
}

void MainWindow::setEventsMenuEnabled(bool enabled) {
    setItemEnabled(kEventsMenu, enabled);
}

void MainWindow::setWaitingItemsEnabled(bool enabled) {
    // With events to show, the menu that holds the items is enabled too: after File > New
    // disabled it, adding events would otherwise leave it grey for the rest of the run.
    if (enabled) {
        setItemEnabled(kEventsMenu, true);
    }
    setItemEnabled(kTodaysEventsItem, enabled);
    setItemEnabled(kWaitingEventsItem, enabled);
}

void MainWindow::setItemEnabled(int item, bool enabled) {
    setProperty(control(m_frame, item, "Menu Bar"), prop::kEnabled, enabled);
}

int MainWindow::nonClientHeight() {
    return 2 * systemValue(SV_CYBORDER) + systemValue(SV_CYTITLEBAR) +
           getProperty(control(m_frame, 0, "Menu Bar"), prop::kHeight);
}

void MainWindow::measureLayout() {
    const int buttonHeight = getProperty(control(m_frame, kNewButton, "Push Button"), prop::kHeight);
    setProperty(control(m_frame, kToolbarStrip, "Rectangle"), prop::kHeight, int16_t(buttonHeight + 14));
    const int nonClient = nonClientHeight();
    const int height = getProperty(m_frame, prop::kHeight);
    const int width = getProperty(m_frame, prop::kWidth);
    MainLayout& l = m_layout;
    l.stripTop = int16_t(getProperty(control(m_frame, kToolbarStrip, "Rectangle"), prop::kHeight) + nonClient + 1);
    l.buttonTop = int16_t(buttonHeight + nonClient + 10);
    l.listMarginV = int16_t(height - nonClient - getProperty(control(m_frame, kEventList, "Listbox"), prop::kHeight));
    l.listMarginH = int16_t(width - getProperty(control(m_frame, kEventList, "Listbox"), prop::kWidth));
    l.descTop = int16_t(height - nonClient - getProperty(control(m_frame, kDescriptionField, "Entry Field"), prop::kY));
    l.ownerTop = int16_t(height - nonClient - getProperty(control(m_frame, kOwnerField, "Entry Field"), prop::kY));
    l.totalLabelRight = int16_t(width - getProperty(control(m_frame, kTotalLabel, "Static Text"), prop::kX));
    l.totalFieldRight = int16_t(width - getProperty(control(m_frame, kTotalField, "Entry Field"), prop::kX));
    // The strip is as high as the tool buttons' pictures, the rows below it are laid out in the
    // font: in a font made smaller to fit the screen, the description row would reach up into
    // the strip. The rows and the list's top then move down by as much.
    constexpr int kGapBelowStrip = 3;
    const int stripBottom = getProperty(control(m_frame, kToolbarStrip, "Rectangle"), prop::kHeight) + 1;
    const int descriptionTop =
        l.descTop - getProperty(control(m_frame, kDescriptionField, "Entry Field"), prop::kHeight);
    if (const int overlap = stripBottom + kGapBelowStrip - descriptionTop; overlap > 0) {
        l.descTop = int16_t(l.descTop + overlap);
        l.ownerTop = int16_t(l.ownerTop + overlap);
        l.listMarginV = int16_t(l.listMarginV + overlap);
    }
}

void MainWindow::layOut() {
    if (m_layout.stripTop == 0 || !m_frame.window) {
        return;  // not measured yet
    }
    const int nonClient = nonClientHeight();
    const int buttonHeight = getProperty(control(m_frame, kNewButton, "Push Button"), prop::kHeight);
    m_layout.stripTop =
        int16_t(getProperty(control(m_frame, kToolbarStrip, "Rectangle"), prop::kHeight) + nonClient + 1);
    m_layout.buttonTop = int16_t(buttonHeight + nonClient + 10);
    const int height = getProperty(m_frame, prop::kHeight);
    const int width = getProperty(m_frame, prop::kWidth);
    const MainLayout& l = m_layout;

    WindowObject list = control(m_frame, kEventList, "Listbox");
    setProperty(list, prop::kHeight, int16_t(height - nonClient - l.listMarginV));
    setProperty(list, prop::kWidth, int16_t(width - l.listMarginH));
    for (int id : kToolbar) {
        setProperty(control(m_frame, id, "Push Button"), prop::kY, int16_t(height - l.buttonTop));
    }
    WindowObject strip = control(m_frame, kToolbarStrip, "Rectangle");
    setProperty(strip, prop::kY, int16_t(height - l.stripTop));
    setProperty(strip, prop::kX, 0);
    setProperty(strip, prop::kWidth, int16_t(width));
    for (int id : {kDescriptionField, kDescriptionLabel}) {
        setProperty(control(m_frame, id, ""), prop::kY, int16_t(height - nonClient - l.descTop));
    }
    for (int id : {kOwnerField, kOwnerLabel}) {
        setProperty(control(m_frame, id, ""), prop::kY, int16_t(height - nonClient - l.ownerTop));
    }
    setProperty(control(m_frame, kTotalLabel, "Static Text"), prop::kX, int16_t(width - l.totalLabelRight));
    setProperty(control(m_frame, kTotalField, "Entry Field"), prop::kX, int16_t(width - l.totalFieldRight));
}

void MainWindow::placeFrame() {
    const int width = getProperty(m_frame, prop::kWidth);
    const int height = getProperty(m_frame, prop::kHeight);
    setProperty(m_frame, prop::kX, int16_t((systemValue(SV_CXSCREEN) - width) / 2));
    setProperty(m_frame, prop::kY, int16_t((systemValue(SV_CYSCREEN) - height) / 2));
    const StoredWindowPosition stored = readWindowPosition(m_profile);
    if (stored.x)
        setProperty(m_frame, prop::kX, int16_t(*stored.x));
    if (stored.y)
        setProperty(m_frame, prop::kY, int16_t(*stored.y));
    if (stored.height)
        setProperty(m_frame, prop::kHeight, int16_t(*stored.height));
    if (stored.width)
        setProperty(m_frame, prop::kWidth, int16_t(*stored.width));
    // The layer keeps the frame on the screen when it is shown, wherever the keys put it.
    if (stored.maximized)
        setProperty(m_frame, prop::kMaximized, 1);
}

void MainWindow::applyDosMode() {
    const bool dos = m_state.settings.dosFormatMode == 1;
    setItemEnabled(kDuvoExportItem, !dos);
    setProperty(control(m_frame, kDosModeItem, "Menu Bar"), prop::kItemChecked, dos);
    setItemEnabled(kSchedulerMenu, !dos);
}

void MainWindow::onControl(int id, int code) {
    if (id == kEventList && code == kListSelect) {
        if (nextSelected(control(m_frame, kEventList, "Listbox"), -1) >= 0) {
            setSelectionControlsEnabled(true);
        }
    } else if (id == kDescriptionField && code == kEntryChanged) {
        onDescriptionChanged();
    } else if (id == kOwnerField && code == kEntryChanged) {
        onOwnerChanged();
    } else if (id == kEventList && code == kListEnter) {
        m_dialogCommands.onListEnter();
    } else if (id == kEventList && code == kListDeleteKey) {
        m_dialogCommands.dispatch(kDeleteItem);  // as Alt-D, with its question
    }
    // Enter or a double click on a line opens the event editor, which comes with its own window.
}

void MainWindow::onDescriptionChanged() {
    const std::string text = fromUtf8(getText(control(m_frame, kDescriptionField, "Entry Field")));
    storePadded(m_state.database.info.description, trimBlanks(text));
}

void MainWindow::onOwnerChanged() {
    std::string text = fromUtf8(getText(control(m_frame, kOwnerField, "Entry Field")));
    text = std::string(dropTrailingBlanks(text)).substr(0, kOwnerWidth);
    storePadded(m_state.database.info.owner, text);
}

void MainWindow::onActivated() {
    setItemEnabled(kViewSavedEventsItem, m_state.settings.saveRemovedData != 0);
}

void MainWindow::onCommand(int id) {
    if (std::find(std::begin(kMenuTitles), std::end(kMenuTitles), id) != std::end(kMenuTitles)) {
        return;  // a menu title's accelerator has no action here
    }
    // The Edit menu's commands and the dialogs' openers.
    if (m_dialogCommands.dispatch(id)) {
        return;
    }
    struct Command {
        int id;
        void (MainWindow::*run)();
    };
    static constexpr Command kCommands[] = {
        {kExitItem, &MainWindow::onExit},
        {kDosModeItem, &MainWindow::onSwitchDosMode},
        {kViewSavedEventsItem, &MainWindow::onViewSavedEvents},
        {kSaveWindowPositionItem, &MainWindow::onSaveWindowPosition},
    };
    for (const Command& c : kCommands) {
        if (c.id == id) {
            (this->*c.run)();
            return;
        }
    }
    if (id >= kFirstRecentItem && id < kFirstRecentItem + int(m_recent.size())) {
        const std::string path = m_recent[size_t(id - kFirstRecentItem)];
        m_commands.openRecent(path);
        return;
    }
    switch (id) {
        case kNewItem:
            m_commands.newFromMenu();
            break;
        case kNewButton:
            m_commands.newFromToolbar();
            break;
        case kOpenItem:
            m_commands.openFromMenu();
            break;
        case kOpenButton:
            m_commands.openFromToolbar();
            break;
        case kSaveItem:
            m_commands.saveFromMenu();
            break;
        case kSaveButton:
            m_commands.saveFromToolbar();
            break;
        case kSaveAsItem:
            m_commands.saveAs();
            break;
        case kDuvoExportItem:
            m_commands.exportDuvo();
            break;
        case kCommaExportItem:
            m_commands.exportCommaDelimited();
            break;
        case kICalendarExportItem:
            m_icalendar.exportCalendar();
            break;
        case kImportICalendarItem:
            m_icalendar.importCalendar();
            break;
        case kHelpContentsItem:
            showHelpContents();
            break;
        case kOnlineManualItem:
            showHelpPanel(5000);
            break;
        case kTodaysEventsItem:
            onCheckEvents(1);
            break;
        case kWaitingEventsItem:
            onCheckEvents(0);
            break;
        case kProgramListItem:
            runProgramScheduler(m_state, m_frame, m_user, m_catalogue);
            break;
        default:
            // The event editor, find, calendar, date calculator, statistics, options and product
            // information open windows of their own.
            break;
    }
}

void MainWindow::onCheckEvents(int dayOnly) {
    const SystemClock clock;
    MessageListUser boxes(m_user, m_catalogue, [] { alarm(1); });
    ListUserReporter reporter(boxes);
    m_state.waiting.count =
        findWaitingEvents(dayOnly, clock.today(), m_state.database.events, m_state.waiting, reporter);
    if (m_state.waiting.count < 1) {
        m_user.showBox({std::string(kNoEventsWaitingText),
                        std::string(kEventCheckCaption),
                        {MessageIcon::Information, MessageButtons::Ok},
                        0});
    } else {
        runCurrentEvents(m_state, m_frame, m_catalogue, clock);
    }
    if (m_state.listChanged == 1) {
        m_state.listChanged = 0;
        refreshEventList();
    }
    m_dialogCommands.showHeldUndelete();
    if (dayOnly == 0) {
        showDatabaseInfo();
    }
}

bool MainWindow::keepForRecovery() {
    if (!m_state.unsavedChanges) {
        return true;
    }
    const WriteResult written = writeRecoveryFile(m_state);
    if (!written) {
        m_recoveryProblem = written.error;
        std::cerr << "kestal: cannot keep the unsaved changes in a recovery file: " << written.error << '\n';
    }
    return written.ok;
}

// SIGTERM, SIGHUP or SIGINT: the window ends at once, keeping unsaved changes in the recovery
// file; the database itself is left as it is. Changes that no recovery file can keep would be
// lost: the window then stays and says so, for the user to save them.
void MainWindow::onEndSignal(int signal) {
    if (!keepForRecovery()) {
        m_user.showBox(
            describeError("Kestal was asked to end, but your unsaved changes cannot be kept in a "
                          "recovery file (" +
                          m_recoveryProblem + "). The window stays open: save your changes."));
        return;
    }
    m_exiting = true;
    m_state.exitCode = 128 + signal;
    endAtOnce(m_state.exitCode);
}

void MainWindow::onCloseRequest() {
    if (handleCloseRequest(m_commands, m_profile)) {
        m_exiting = true;
        dismissWindow(m_frame, 0);
    }
}

void MainWindow::onExit() {
    if (exitCommand(m_commands, m_profile)) {
        m_exiting = true;
        postQuit(m_state.exitCode);
    }
}

void MainWindow::onSwitchDosMode() {
    const bool on = getProperty(control(m_frame, kDosModeItem, "Menu Bar"), prop::kItemChecked) != 0;
    if (showMessage(m_user, m_catalogue, on ? kMsgDosModeOff : kMsgDosModeOn) != Answer::Yes) {
        return;
    }
    m_state.settings.dosFormatMode = on ? 0 : 1;
    m_state.unsavedChanges = true;
    applyDosMode();
}

void MainWindow::onViewSavedEvents() {
    // The old default viewer is no program here: while the profile still names it, the desktop's
    // own application for text shows the file.
    const AppSettings& settings = m_state.settings;
    const std::string file = savedEventsPath(settings);
    const bool started = settings.textViewer == kDefaultTextViewer
                             ? openWithDesktop(file)
                             : startViewer(settings.textViewer, file, LaunchEnvironment::fromProcess());
    if (!started) {
        showMessage(m_user, m_catalogue, kMsgProgramFailed);
    }
}

void MainWindow::onSaveWindowPosition() {
    // A maximised window keeps the frame it returns to, and that it was maximised.
    const WindowPosition position{getProperty(m_frame, prop::kRestoredX), getProperty(m_frame, prop::kRestoredY),
                                  getProperty(m_frame, prop::kRestoredHeight),
                                  getProperty(m_frame, prop::kRestoredWidth),
                                  getProperty(m_frame, prop::kMaximized) != 0};
    writeWindowPosition(m_state.settings, position, m_profile);
}

}  // namespace kestal
